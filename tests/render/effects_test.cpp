/*
 * Checks that particle systems, lights, audio sources, the listener, the cursor and renderers
 * report what they do as effect events, and that bad input is refused with a log message. A test
 * builds entities in a fresh world, drives them by direct calls or by world steps of fixed length,
 * then compares the event list and the captured log with exact texts. The static listener and
 * cursor calls land in the same recorder as the components' events, so one summary covers both.
 * Event order matters in these comparisons, and set-up that records events of its own has to be
 * cleared first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/audio_clip.h"
#include "platform/render/audio_listener.h"
#include "platform/render/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/cursor.h"
#include "platform/render/effects_recorder.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

class EffectsTest : public ::testing::Test {
  protected:
    // Seconds per step. The particle and clip lengths below are chosen against it, so changing it
    // shifts the step at which they end.
    static constexpr double FRAME = 0.02;

    EffectsRecorder& effects() { return world.GetService<EffectsRecorder>(); }
    // "<kind> <object>: <detail> <value>" of every event, without the time.
    std::vector<std::string> Summary() {
        // An empty object name or detail is left out together with its space, which is why the
        // listener gives "ListenerVolume: 0.25" and a particle system "ParticlePlay Muzzle: 2".
        std::vector<std::string> out;
        for (const EffectEvent& e : effects().Events()) {
            std::string line(EffectKindName(e.kind));
            if (!e.objectName.empty()) line += " " + e.objectName;
            line += ":";
            if (!e.detail.empty()) line += " " + e.detail;
            line += " " + math::FloatToText(e.value);
            out.push_back(line);
        }
        return out;
    }

    // Declared before the world, so it is built first and destroyed last and is there for the
    // world's whole life.
    CaptureLogSink log;
    World world;
};

TEST_F(EffectsTest, ParticleSystemsPlayAndStopWithTheirActiveChildren) {
    Entity& muzzle = world.CreateEntity("Muzzle");
    Entity& sparks = world.CreateEntity("Sparks");
    sparks.GetTransform().SetParent(&muzzle.GetTransform());
    Entity& smoke = world.CreateEntity("Smoke");
    smoke.GetTransform().SetParent(&muzzle.GetTransform());
    ParticleSystem& root = muzzle.AddComponent<ParticleSystem>();
    ParticleSystem& child = sparks.AddComponent<ParticleSystem>();
    child.playOnAwake = false;
    smoke.AddComponent<ParticleSystem>();
    smoke.SetActive(false);
    // Stops what may have started while the entities were built; with the events cleared as well,
    // the list below holds just what the calls after this point cause.
    root.Stop();
    effects().Clear();

    // The scale stays with the root: its events carry 2 while those of Sparks carry 1.
    root.SetScale(2.0f);
    root.Play();
    root.Play();  // every shot shows, also when it already plays
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    // With false the stop does not reach the children, so Sparks plays on and one stop event is
    // recorded.
    root.Stop(false);
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_EQ(Summary(),
              (std::vector<std::string>{"ParticlePlay Muzzle: 2", "ParticlePlay Sparks: 1",
                                        "ParticlePlay Muzzle: 2", "ParticlePlay Sparks: 1",
                                        "ParticleStop Muzzle: 2"}));
    // Smoke is inactive and gets passed over in silence; the warning for an inactive system
    // belongs to a direct Play on it.
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(EffectsTest, AParticleSystemThatIsNotActiveDoesNotPlay) {
    Entity& explosion = world.CreateEntity("Explosion");
    explosion.SetActive(false);  // as a template copy waits to be placed
    // Joins an entity that is already inactive, so nothing has played when Play is called and
    // refused.
    ParticleSystem& system = explosion.AddComponent<ParticleSystem>();
    system.Play();
    explosion.SetActive(true);  // plays on awake
    // Ends the play that activation started, and makes the second Play fail for the other reason,
    // a disabled component.
    system.SetEnabled(false);
    system.Play();
    EXPECT_FALSE(system.IsPlaying());
    // The one event comes from the activation; the two refused calls add a warning each and no
    // event.
    EXPECT_EQ(effects().Count(EffectKind::ParticlePlay), 1u);
    const std::string warning =
        "ParticleSystem.Play was called on a particle system that is inactive or disabled; it "
        "does not play.";
    EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{warning, warning}));
}

TEST_F(EffectsTest, AParticleSystemThatDoesNotLoopEndsAfterItsDuration) {
    ParticleSystem& system = world.CreateEntity("Explosion").AddComponent<ParticleSystem>();
    system.loop = false;
    system.duration = 0.05f;
    // This step lies before Play and does not count towards the duration. If it did, the next two
    // steps would bring the total to 0.06 s and the system would have ended too early for the
    // check.
    world.Step(FRAME);
    system.Play();
    world.Step(FRAME);
    world.Step(FRAME);
    // Two steps make 0.04 s, still short of 0.05; the third makes 0.06 and ends the play.
    EXPECT_TRUE(system.IsPlaying());
    world.Step(FRAME);
    EXPECT_FALSE(system.IsPlaying());

    // Disabling a playing system stops it; a stopped one records nothing.
    system.loop = true;
    system.Play();
    effects().Clear();
    system.SetEnabled(false);
    // Enabling starts the system again without a call to Play, so the last SetEnabled has
    // something to stop.
    system.SetEnabled(true);
    system.SetEnabled(false);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"ParticleStop Explosion: disabled 1",
                                                   "ParticlePlay Explosion: 1",
                                                   "ParticleStop Explosion: disabled 1"}));
}

TEST_F(EffectsTest, AParticleScaleThatIsNegativeOrNotANumberIsRefused) {
    ParticleSystem& system = world.CreateEntity("Explosion").AddComponent<ParticleSystem>();
    EXPECT_FALSE(system.SetScale(-1.0f));
    EXPECT_FALSE(system.SetScale(std::numeric_limits<float>::quiet_NaN()));
    // Zero is the lowest scale accepted, and it is stored as given.
    EXPECT_TRUE(system.SetScale(0.0f));
    EXPECT_EQ(system.scale, 0.0f);
    system.scale = -2.0f;  // content set it
    // Writing the field goes round SetScale, so the value is checked here instead. The message
    // differs: the bad scale is not undone but drawn as 0.
    system.OnValueChanged();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "A particle system's scale must be a finite value of at least 0; the scale is "
                  "unchanged: -1",
                  "A particle system's scale must be a finite value of at least 0; the scale is "
                  "unchanged: NaN",
                  "A particle system's scale must be a finite value of at least 0; it is drawn at "
                  "scale 0: -2"}));
}

TEST_F(EffectsTest, LightsRecordEachTimeTheyGoOnOrOff) {
    Entity& flash = world.CreateEntity("Flash");
    Light& light = flash.AddComponent<Light>();
    // The first event was recorded when the light was added, with the intensity of 1 it had then.
    // Changing the field records nothing; the later events carry 3.
    light.intensity = 3.0f;
    EXPECT_TRUE(light.IsOn());
    light.SetEnabled(false);
    EXPECT_FALSE(light.IsOn());
    flash.SetActive(false);  // already off: nothing to record
    // A light is on while both it and its entity are active. An event is recorded when that
    // combined state changes, not when one of the two switches does.
    light.SetEnabled(true);  // still off: its entity is inactive
    EXPECT_FALSE(light.IsOn());
    flash.SetActive(true);
    EXPECT_TRUE(light.IsOn());
    // Destroying a lit entity counts as going off and gives the last event.
    world.DestroyNow(flash);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"LightOn Flash: 1", "LightOff Flash: 3",
                                                   "LightOn Flash: 3", "LightOff Flash: 3"}));
}

TEST_F(EffectsTest, AudioSourcesRecordWhatTheyPlay) {
    AudioClip shot("Shot", 0.5f);
    AudioClip music("Music", 0.1f);
    AudioSource& source = world.CreateEntity("Gun").AddComponent<AudioSource>();
    source.volume = 0.5f;
    source.PlayOneShot(Ref<AudioClip>(shot));
    // The recorded value is the source's volume times the scale: 0.5 * 0.5 = 0.25.
    source.PlayOneShot(Ref<AudioClip>(shot), 0.5f);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots do not count";

    source.clip = Ref<AudioClip>(music);
    world.Step(FRAME);
    source.Play();
    world.Step(FRAME);
    EXPECT_TRUE(source.IsPlaying());
    // Together with the step above this makes six steps or 0.12 s, past the clip's 0.1 s. Reaching
    // the end records no AudioStop, as the expected list shows.
    world.Run(5, FRAME);
    EXPECT_FALSE(source.IsPlaying()) << "played to its end";
    source.loop = true;
    source.Play();
    // Ten steps are 0.2 s, twice the clip's length, so the source can still be playing only
    // because it loops.
    world.Run(10, FRAME);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    // Nothing plays any more, so the second call adds no event.
    source.Stop();

    EXPECT_EQ(Summary(),
              (std::vector<std::string>{"AudioOneShot Gun: Shot 0.5", "AudioOneShot Gun: Shot 0.25",
                                        "AudioPlay Gun: Music 0.5", "AudioPlay Gun: Music 0.5",
                                        "AudioStop Gun: Music 0.5"}));
    // The full text also holds the time that Summary leaves out; the first shot came before any
    // step, hence frame 0.
    EXPECT_EQ(effects().Events()[0].ToString(), "frame 0 (0 s) AudioOneShot Gun: Shot 0.5");
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(EffectsTest, AOneShotWithoutAClipOrWithABadScaleOrOnADisabledSourceIsRefused) {
    AudioClip shot("Shot", 0.5f);
    AudioSource& source = world.CreateEntity("Gun").AddComponent<AudioSource>();
    source.PlayOneShot(nullptr);
    source.PlayOneShot(Ref<AudioClip>(shot), -1.0f);
    // Infinity would pass a plain comparison with 0, so it needs its own refusal; it shares the
    // text used for a negative scale.
    source.PlayOneShot(Ref<AudioClip>(shot), std::numeric_limits<float>::infinity());
    source.SetEnabled(false);
    source.PlayOneShot(Ref<AudioClip>(shot));
    EXPECT_TRUE(effects().Events().empty());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "AudioSource.PlayOneShot was called without an audio clip; "
                               "nothing plays.",
                               "AudioSource.PlayOneShot needs a volume scale of at least 0; "
                               "nothing plays.",
                               "AudioSource.PlayOneShot needs a volume scale of at least 0; "
                               "nothing plays.",
                               "An audio source that is inactive or disabled can't play; nothing "
                               "plays."}));
}

TEST_F(EffectsTest, ListenerVolumeIsClampedAndANonNumberIsRefused) {
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::Volume(), 0.25f);
    // Clamping still sets the volume, so 1 is recorded as an event beside the error. The NaN below
    // changes nothing and records nothing.
    AudioListener::SetVolume(1.5f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"ListenerVolume: 0.25", "ListenerVolume: 1"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "The audio listener's volume lies between 0 and 1; the value was clamped: 1.5",
                  "The audio listener's volume must be a number; the volume is unchanged."}));
}

TEST_F(EffectsTest, CursorVisibilityAndLockAreRecorded) {
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::None);
    // A scoped enum may hold a number that none of its enumerators has, so the setter must check
    // the value itself.
    Cursor::SetLockState(static_cast<CursorLockMode>(7));
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"CursorLock: Locked 0", "CursorVisibility: 0",
                                                   "CursorVisibility: 1", "CursorLock: None 0"}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"The cursor lock mode is not a CursorLockMode value; the "
                                        "lock state is unchanged."}));
}

TEST_F(EffectsTest, ARendererIsVisibleWhenEnabledAndInsideACamerasView) {
    Entity& enemy = world.CreateEntity("Enemy");
    enemy.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    Renderer& renderer = enemy.AddComponent<Renderer>();
    EXPECT_FALSE(renderer.IsVisible()) << "no camera sees it";

    // The camera stands at the origin and looks along +z, towards the enemy at z = 10. No step
    // runs in this test: IsVisible follows each change at once.
    Entity& eye = world.CreateEntity("Camera");
    Camera& camera = eye.AddComponent<Camera>();
    EXPECT_TRUE(renderer.IsVisible());
    eye.GetTransform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_FALSE(renderer.IsVisible()) << "behind the camera";
    eye.GetTransform().SetRotation(Quaternion::Identity());
    camera.SetEnabled(false);
    EXPECT_FALSE(renderer.IsVisible());
    camera.SetEnabled(true);
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsVisible());
    renderer.SetEnabled(true);
    EXPECT_TRUE(renderer.IsVisible());

    // A scaled, turned entity's box.
    enemy.GetTransform().SetLocalScale({2.0f, 4.0f, 2.0f});
    enemy.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    renderer.boundsCenter = {0.0f, 0.5f, 0.0f};
    // The unit box scaled by (2, 4, 2) is 4 high, and the quarter turn about z lays that height
    // along x, giving 4 by 2. The centre goes from y 0.5 * 4 = 2 to x = -2 by the same turn.
    const Bounds box = renderer.WorldBounds();
    EXPECT_NEAR(box.center.x, -2.0f, 1e-5f);
    EXPECT_NEAR(box.size.x, 4.0f, 1e-5f);
    EXPECT_NEAR(box.size.y, 2.0f, 1e-5f);

    // Shown and hidden follow the renderer's own enabled state. Turning or disabling the camera
    // changed IsVisible above but recorded nothing.
    EXPECT_EQ(Summary(),
              (std::vector<std::string>{"RendererShown Enemy: 0", "RendererHidden Enemy: 0",
                                        "RendererShown Enemy: 0"}));
}

}  // namespace
}  // namespace platform
