// The language store's lookups against the bare work they must do.
//
// A lookup must answer from the language file's content at that moment and
// keep the writable copy equal to the shipped file. The store asks for the
// identity (size, time stamp, inode) of both files and reads nothing when
// neither changed, so the bare cost of a lookup of an unchanged file is two
// metadata queries. Measured in the same run with the same files:
//   BM_BareMetadata        two stat() calls, the shipped file and the copy
//   BM_BareReadAndCompare  read both files whole and compare them (what each
//                          lookup did before the identities were kept)
//   BM_BareReadAndWrite    read the shipped file, write the copy (plain write)
//   BM_BareParse           one parse of the file (what a changed file costs on top)
// and set beside
//   BM_LoadJson            one LoadJson lookup of an unchanged file
//   BM_LoadJsonChanging    a lookup after every change of the shipped file
//   BM_SceneStart          the start of a scene with 200 LocalizedText labels
// with three files: 40 languages x 250 keys (about 400 KB, non-ASCII texts),
// 1 language x 50 keys, and (for the lookups of an unchanged file) 40
// languages x 31,250 keys (about 50 MB). Targets: LoadJson within 2x of
// BareMetadata; the scene start within 2x of 200 x BareMetadata.
// BM_LoadJsonRatio and BM_SceneStartRatio time the two sides alternately (so
// that a busy machine weighs on both alike) and report ours / bare as the
// counter "ratio".

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localization/language.h"
#include "localization/localized_text.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/json_reader.h"
#include "platform/storage/file_io.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/read_limits.h"
#include "platform/ui/text.h"

namespace {

using localization::DeviceLanguage;
using localization::Language;
namespace file_io = platform::file_io;

struct Generator {
    std::uint32_t state = 2024;
    std::size_t Pick(std::size_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

// Words in several scripts, so that texts are one to three bytes a character.
const std::vector<std::vector<const char*>>& Words() {
    static const std::vector<std::vector<const char*>> words = {
        {"Start", "game", "settings", "volume", "turret", "level", "score", "press", "continue"},
        {"Démarrer", "partie", "paramètres", "tourelle", "niveau", "qualité", "élevée", "écran"},
        {"Spiel", "Einstellungen", "Lautstärke", "Geschütz", "Qualität", "drücken", "Größe"},
        {"Начать", "игру", "настройки", "громкость", "башня", "уровень", "качество", "нажмите"},
        {"ゲーム", "開始", "設定", "音量", "タレット", "レベル", "スコア", "品質", "続行"},
        {"开始", "游戏", "设置", "音量", "炮塔", "关卡", "分数", "画质", "继续"},
        {"Έναρξη", "παιχνίδι", "ρυθμίσεις", "ένταση", "πύργος", "επίπεδο", "ποιότητα"},
        {"ابدأ", "اللعبة", "الإعدادات", "الصوت", "البرج", "المستوى", "الجودة"},
    };
    return words;
}

std::string Key(int k) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "key_%03d", k);
    return buffer;
}

// A compact-ish language file as a content author would ship it.
std::string LanguageFile(int languages, int keys) {
    Generator generator;
    std::string text = "{\n";
    for (int l = 0; l < languages; ++l) {
        const auto& words = Words()[static_cast<std::size_t>(l) % Words().size()];
        text += "  \"" + std::string(localization::ToString(static_cast<DeviceLanguage>(l))) +
                "\": {\n";
        for (int k = 0; k < keys; ++k) {
            std::string value;
            const std::size_t count = 1 + generator.Pick(3);
            for (std::size_t w = 0; w < count; ++w) {
                if (w > 0) value += ' ';
                value += words[generator.Pick(words.size())];
            }
            text += "    \"" + Key(k) + "\": \"" + value + "\"";
            text += k + 1 < keys ? ",\n" : "\n";
        }
        text += l + 1 < languages ? "  },\n" : "  }\n";
    }
    text += "}\n";
    return text;
}

// Shipped and writable folders under the system's temporary folder, with the
// file shipped, "lang" set and one lookup made, so the copy is in place.
class Setup {
  public:
    Setup(int languages, int keys) {
        root_ = std::filesystem::temp_directory_path() /
                ("bench_localization-" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "save");
        platform::Application::SetShippedDataPath((root_ / "data").string());
        platform::Application::SetWritableDataPath((root_ / "save").string());
        platform::PreferenceStore::SetCurrent(&preferences_);
        platform::ReadLimits::SetDataFileBytes(256u << 20);  // the 50 MB file reads too
        Language::Reset();
        bytes_ = LanguageFile(languages, keys);
        std::ofstream(ShippedPath(), std::ios::binary) << bytes_;
        // The last language: its object is the furthest into the file.
        Language::SetLanguage(localization::ToString(static_cast<DeviceLanguage>(languages - 1)));
        if (!Language::HasValue(Key(keys - 1))) std::abort();
        // As on a device, both files were written well before the lookups:
        // their identities are settled.
        for (const std::string& path : {ShippedPath(), CopyPath()})
            std::filesystem::last_write_time(
                path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(60));
        if (!Language::HasValue(Key(keys - 1))) std::abort();
    }
    ~Setup() {
        Language::Reset();
        platform::ReadLimits::Reset();
        platform::PreferenceStore::SetCurrent(nullptr);
        platform::Application::Reset();
        std::filesystem::remove_all(root_);
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;

    std::string ShippedPath() const { return (root_ / "data" / "language_data.json").string(); }
    std::string CopyPath() const { return (root_ / "save" / "language_data.json").string(); }
    const std::string& Bytes() const { return bytes_; }

  private:
    std::filesystem::path root_;
    platform::MemoryPreferenceStore preferences_;
    std::string bytes_;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({40, 250})->Args({1, 50})->ArgNames({"languages", "keys"});
}
// With the 50 MB file, for what does not parse or copy it at every iteration.
void SizesWithLarge(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Args({40, 31250});
}

void Report(benchmark::State& state, const Setup& setup) {
    state.counters["file_bytes"] = static_cast<double>(setup.Bytes().size());
}

void BM_BareReadAndCompare(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string shipped = setup.ShippedPath();
    const std::string copy = setup.CopyPath();
    for (auto _ : state) {
        const platform::FileReadResult a = file_io::ReadAll(shipped);
        const platform::FileReadResult b = file_io::ReadAll(copy);
        benchmark::DoNotOptimize(a.Bytes() == b.Bytes());
    }
    Report(state, setup);
}
BENCHMARK(BM_BareReadAndCompare)->Apply(SizesWithLarge)->Unit(benchmark::kMicrosecond);

void BareMetadata(const Setup& setup) {
    benchmark::DoNotOptimize(file_io::IdentityOf(setup.ShippedPath()));
    benchmark::DoNotOptimize(file_io::IdentityOf(setup.CopyPath()));
}

void BM_BareMetadata(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        BareMetadata(setup);
    Report(state, setup);
}
BENCHMARK(BM_BareMetadata)->Apply(SizesWithLarge)->Unit(benchmark::kMicrosecond);

void BM_BareReadAndWrite(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string shipped = setup.ShippedPath();
    const std::string copy = setup.CopyPath();
    for (auto _ : state) {
        const platform::FileReadResult a = file_io::ReadAll(shipped);
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << a.Bytes();
    }
    Report(state, setup);
}
BENCHMARK(BM_BareReadAndWrite)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_BareParse(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        platform::JsonParseResult parsed = platform::JsonReader::Parse(setup.Bytes());
        benchmark::DoNotOptimize(parsed.Ok());
    }
    Report(state, setup);
}
BENCHMARK(BM_BareParse)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_LoadJson(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string key = Key(static_cast<int>(state.range(1)) - 1);
    for (auto _ : state) {
        std::optional<std::string> text = Language::LoadJson(key);
        benchmark::DoNotOptimize(text);
    }
    Report(state, setup);
}
BENCHMARK(BM_LoadJson)->Apply(SizesWithLarge)->Unit(benchmark::kMicrosecond);

// The worst case: the shipped file changes before every lookup, so each one
// writes the copy and parses.
void BM_LoadJsonChanging(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string key = Key(static_cast<int>(state.range(1)) - 1);
    std::string bytes = setup.Bytes();
    char flip = ' ';
    for (auto _ : state) {
        state.PauseTiming();
        flip = flip == ' ' ? '\t' : ' ';
        bytes[1] = flip;  // white space after the first brace
        std::ofstream(setup.ShippedPath(), std::ios::binary | std::ios::trunc) << bytes;
        state.ResumeTiming();
        std::optional<std::string> text = Language::LoadJson(key);
        benchmark::DoNotOptimize(text);
    }
    Report(state, setup);
}
BENCHMARK(BM_LoadJsonChanging)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A scene start: 200 labels each localize their key when they start.
void BM_SceneStart(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int keys = static_cast<int>(state.range(1));
    constexpr int LABELS = 200;
    for (auto _ : state) {
        state.PauseTiming();
        {
            platform::World world;
            for (int i = 0; i < LABELS; ++i) {
                platform::Entity& entity = world.CreateEntity("label");
                entity.AddComponent<platform::Text>();
                entity.AddComponent<localization::LocalizedText>().key = Key(i % keys);
            }
            state.ResumeTiming();
            world.Step(0.02);  // runs the 200 start hooks
            state.PauseTiming();
            if (world.FindFirst<platform::Text>()->text.empty()) std::abort();
        }
        state.ResumeTiming();
    }
    state.counters["labels"] = LABELS;
    Report(state, setup);
}
BENCHMARK(BM_SceneStart)->Apply(Sizes)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LoadJsonRatio(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string key = Key(static_cast<int>(state.range(1)) - 1);
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::optional<std::string> text = Language::LoadJson(key);
        benchmark::DoNotOptimize(text);
        ours += Since(start);
        start = Clock::now();
        BareMetadata(setup);
        bare += Since(start);
    }
    state.counters["ratio"] = ours / bare;
    state.counters["ours_us"] = 1e6 * ours / static_cast<double>(state.iterations());
    state.counters["bare_us"] = 1e6 * bare / static_cast<double>(state.iterations());
    Report(state, setup);
}
BENCHMARK(BM_LoadJsonRatio)->Apply(SizesWithLarge)->Unit(benchmark::kMicrosecond);

void BM_SceneStartRatio(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int keys = static_cast<int>(state.range(1));
    constexpr int LABELS = 200;
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        {
            platform::World world;
            for (int i = 0; i < LABELS; ++i) {
                platform::Entity& entity = world.CreateEntity("label");
                entity.AddComponent<platform::Text>();
                entity.AddComponent<localization::LocalizedText>().key = Key(i % keys);
            }
            const Clock::time_point start = Clock::now();
            world.Step(0.02);
            ours += Since(start);
        }
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < LABELS; ++i)
            BareMetadata(setup);
        bare += Since(start);
    }
    state.counters["ratio"] = ours / bare;
    state.counters["ours_ms"] = 1e3 * ours / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1e3 * bare / static_cast<double>(state.iterations());
    Report(state, setup);
}
BENCHMARK(BM_SceneStartRatio)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
