// JSON reader and writer against RapidJSON on a language-file-like document.
//
// The language store parses the whole language file on every lookup, so our
// parse (into our node tree) is compared with RapidJSON's fastest DOM parse of
// the same bytes (in-situ), in the same run. Both RapidJSON baselines start, as
// ours does, from a const text: the in-situ one copies it into a scratch buffer
// first (in-situ parsing destroys its input). RapidJSON is built with the same
// SIMD setting as our reader. Our parse also checks UTF-8, which RapidJSON's
// fastest mode does not; "rapidjson_insitu_validating" shows that cost.
//
// BM_ParseRatio times ours and RapidJSON in-situ alternately and reports
// ours / RapidJSON as the counter "ratio" (the target is at most 1.5).

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace {

using platform::JsonReader;

// The least size of the generated text, 409,600 bytes; LanguageFileData raises the key count until
// the text reaches it.
constexpr std::size_t TARGET_SIZE = 400 * 1024;

// Deterministic text pieces: a small linear congruential generator picks words.
struct Generator {
    // The fixed seed gives the same sequence on each run, so separate runs parse the same text.
    std::uint32_t state = 12345;
    // Steps the state modulo 2^32 through unsigned wraparound and returns its top 24 bits. The low
    // bits of such a generator repeat after short cycles (the lowest one just alternates here), so
    // they are dropped.
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Gives an index from 0 to n - 1; n must not be 0.
    std::size_t Pick(std::size_t n) { return Next() % n; }
};

struct Language {
    const char* name;
    std::vector<const char*> words;
};

// Built on the first call and kept until the program ends, so references to it stay valid. The
// words mix ASCII with characters of two UTF-8 bytes (Russian) and three (Japanese, Chinese), so
// the parsers meet all these lengths.
const std::vector<Language>& Languages() {
    static const std::vector<Language> languages = {
        {"English",
         {"Start", "game", "settings", "volume", "the", "turret", "level", "score", "press", "to",
          "continue", "quality", "high"}},
        {"French",
         {"Démarrer", "partie", "paramètres", "volume", "la", "tourelle", "niveau", "réglages",
          "qualité", "élevée", "appuyez", "écran"}},
        {"German",
         {"Spiel", "starten", "Einstellungen", "Lautstärke", "der", "Geschütz", "Stufe", "Qualität",
          "hoch", "drücken", "weiter", "Größe"}},
        {"Spanish",
         {"Iniciar", "partida", "configuración", "volumen", "la", "torreta", "nivel", "puntuación",
          "calidad", "alta", "pulse", "añadir"}},
        {"Russian",
         {"Начать", "игру", "настройки", "громкость", "башня", "уровень", "очки", "качество",
          "высокое", "нажмите", "продолжить"}},
        {"Japanese",
         {"ゲーム", "開始", "設定", "音量", "タレット", "レベル", "スコア", "品質", "高", "押して",
          "続行"}},
        {"ChineseSimplified",
         {"开始", "游戏", "设置", "音量", "炮塔", "关卡", "分数", "画质", "高", "按下", "继续"}},
        {"Portuguese",
         {"Iniciar", "jogo", "configurações", "volume", "torre", "nível", "pontuação", "qualidade",
          "alta", "pressione", "continuar"}},
    };
    return languages;
}

// Returns JSON source with its escapes already written, ready to go between quotes. The order of
// the Pick calls shapes the result: one call more or less would shift the later choices and change
// the rest of the file.
std::string Sentence(Generator& g, const Language& language) {
    std::string text;
    // Pick(9) gives 0 to 8, so a sentence has 2 to 10 words.
    const std::size_t words = 2 + g.Pick(9);
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) text += ' ';
        text += language.words[g.Pick(language.words.size())];
    }
    // Now and then a line break or quotes, which must be escaped in the file.
    if (g.Pick(20) == 0) text += "\\n";
    // About one sentence in 40 gets an escaped quote at both ends. The backslash is part of the
    // text, since a bare quote would end the JSON string early.
    if (g.Pick(40) == 0) {
        text.insert(0, "\\\"");
        text.append("\\\"");
    }
    return text;
}

// The prefix cycles with the index, and the index itself makes the key unique: 8 % 6 = 2 gives
// "dialog_8". Lookups calls this too, to rebuild keys that the file contains.
std::string KeyName(std::size_t index) {
    static const char* const PREFIXES[] = {"menu", "hud", "dialog", "tutorial", "shop", "options"};
    std::string key = PREFIXES[index % 6];
    key += '_';
    key += std::to_string(index);
    return key;
}

// {"English": {"menu_0": "...", ..., "dialog_25": {"title": "...", ...}}, ...}
// laid out with line breaks and indentation, as a hand-edited file is.
std::string MakeLanguageFile(std::size_t keysPerLanguage) {
    Generator g;
    std::string text = "{\n";
    const auto& languages = Languages();
    for (std::size_t l = 0; l < languages.size(); ++l) {
        text += "    \"";
        text += languages[l].name;
        text += "\": {\n";
        for (std::size_t k = 0; k < keysPerLanguage; ++k) {
            text += "        \"";
            text += KeyName(k);
            text += "\": ";
            // Every 25th key holds an object of three children instead of a string: k = 24 is
            // menu_24, k = 49 is hud_49.
            if (k % 25 == 24) {
                text += "{\n";
                for (int c = 0; c < 3; ++c) {
                    text += "            \"child_";
                    text += std::to_string(c);
                    text += "\": \"";
                    text += Sentence(g, languages[l]);
                    text += '"';
                    text += c < 2 ? ",\n" : "\n";
                }
                text += "        }";
            } else {
                text += '"';
                text += Sentence(g, languages[l]);
                text += '"';
            }
            // JSON allows no comma after the last member, so the last key gets a line break alone;
            // children and languages follow the same rule.
            text += k + 1 < keysPerLanguage ? ",\n" : "\n";
        }
        text += l + 1 < languages.size() ? "    },\n" : "    }\n";
    }
    text += "}\n";
    return text;
}

struct LanguageFileText {
    std::string text;
    std::size_t keysPerLanguage = 0;
};

// Generates the text once, on first use. The benchmarks fetch it before their loops, so that work
// is not timed.
const LanguageFileText& LanguageFileData() {
    static const LanguageFileText file = [] {
        LanguageFileText f;
        f.keysPerLanguage = 64;
        f.text = MakeLanguageFile(f.keysPerLanguage);
        while (f.text.size() < TARGET_SIZE) {
            // Scales the key count by the missing size: if 64 keys gave 51,200 bytes, the next
            // count would be 64 * 409,600 / 51,200 + 1 = 513. Multiplying first keeps the integer
            // division from rounding the factor down, and the + 1 makes the count grow in each
            // round.
            f.keysPerLanguage = f.keysPerLanguage * TARGET_SIZE / f.text.size() + 1;
            f.text = MakeLanguageFile(f.keysPerLanguage);
        }
        return f;
    }();
    return file;
}

const std::string& LanguageFile() {
    return LanguageFileData().text;
}

// The result goes out of scope inside the iteration, so freeing it is timed along with the parse.
// The RapidJSON parse runs declare their document inside the loop for the same effect.
void BM_Parse_Ours(benchmark::State& state) {
    const std::string& text = LanguageFile();
    for (auto _ : state) {
        auto result = JsonReader::Parse(text);
        benchmark::DoNotOptimize(result);
        if (!result) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Parse_Ours)->Unit(benchmark::kMicrosecond);

// Keeps the copy and the parse together, so a caller times both. The buffer needs text.size() + 1
// bytes and must stay unchanged while the document is in use, because in-situ strings point into
// it.
template <unsigned FLAGS>
void ParseRapidJsonInsitu(const std::string& text, std::unique_ptr<char[]>& buffer,
                          rapidjson::Document& document) {
    // The extra byte is the terminating zero, by which ParseInsitu finds the end of the text.
    std::memcpy(buffer.get(), text.data(), text.size() + 1);
    document.ParseInsitu<FLAGS>(buffer.get());
}

void BM_Parse_RapidJsonInsitu(benchmark::State& state) {
    const std::string& text = LanguageFile();
    // Allocated once outside the loop, so the copy is timed but not the allocation.
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    for (auto _ : state) {
        rapidjson::Document document;
        ParseRapidJsonInsitu<rapidjson::kParseDefaultFlags>(text, buffer, document);
        benchmark::DoNotOptimize(document);
        if (document.HasParseError()) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Parse_RapidJsonInsitu)->Unit(benchmark::kMicrosecond);

void BM_Parse_RapidJsonInsituValidating(benchmark::State& state) {
    const std::string& text = LanguageFile();
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    for (auto _ : state) {
        rapidjson::Document document;
        ParseRapidJsonInsitu<rapidjson::kParseValidateEncodingFlag>(text, buffer, document);
        benchmark::DoNotOptimize(document);
        if (document.HasParseError()) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Parse_RapidJsonInsituValidating)->Unit(benchmark::kMicrosecond);

// Needs no scratch buffer: this parse leaves its input alone and copies strings into the
// document's own memory.
void BM_Parse_RapidJsonNormal(benchmark::State& state) {
    const std::string& text = LanguageFile();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document);
        if (document.HasParseError()) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Parse_RapidJsonNormal)->Unit(benchmark::kMicrosecond);

// Ours and RapidJSON in-situ alternately; manual time is ours.
void BM_ParseRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = LanguageFile();
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        // The inner blocks destroy each result before the next clock reading, so both sides pay
        // for freeing their tree within their own time.
        const auto t0 = Clock::now();
        {
            auto result = JsonReader::Parse(text);
            benchmark::DoNotOptimize(result);
        }
        const auto t1 = Clock::now();
        {
            rapidjson::Document document;
            ParseRapidJsonInsitu<rapidjson::kParseDefaultFlags>(text, buffer, document);
            benchmark::DoNotOptimize(document);
        }
        const auto t2 = Clock::now();
        const double oursSeconds = std::chrono::duration<double>(t1 - t0).count();
        ours += oursSeconds;
        theirs += std::chrono::duration<double>(t2 - t1).count();
        // With UseManualTime the library takes this as the iteration's time and chooses the number
        // of iterations by it; RapidJSON's share shows up in the counters alone.
        state.SetIterationTime(oursSeconds);
    }
    // Divides the summed times instead of averaging the ratios of single rounds: 3 ms against 2 ms
    // gives 1.5. If no RapidJSON time was measured, the counter is 0 and nothing is divided by
    // zero.
    state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["rapidjson_us"] = theirs * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keys looked up: a spread over languages, top-level keys, child keys and misses.
struct Lookup {
    std::string language;
    std::string key;
};

std::vector<Lookup> Lookups() {
    std::vector<Lookup> lookups;
    const auto& languages = Languages();
    const std::size_t keys = LanguageFileData().keysPerLanguage;
    // The language changes with each step while the key index moves on by 37: i = 1 asks French
    // for hud_37. The remainder keeps the index below the number of keys generated.
    for (std::size_t i = 0; i < 64; ++i) {
        lookups.push_back({languages[i % languages.size()].name, KeyName(i * 37 % keys)});
    }
    // This lookup misses at the language and the next one at the key, which brings the list to 66
    // entries.
    lookups.push_back({"Klingon", "menu_0"});
    lookups.push_back({"English", "no_such_key"});
    return lookups;
}

void BM_Lookup_Ours(benchmark::State& state) {
    auto parsed = JsonReader::Parse(LanguageFile());
    const platform::JsonNode root = parsed.Document().Root();
    const auto lookups = Lookups();
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Lookup& lookup : lookups) {
            const auto text = root[lookup.language][lookup.key].AsString();
            found += text.has_value();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lookups.size()));
    // The sum runs over all iterations, so the division gives the hits in one pass over the list.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Lookup_Ours);

void BM_Lookup_RapidJson(benchmark::State& state) {
    rapidjson::Document document;
    document.Parse(LanguageFile().c_str());
    const auto lookups = Lookups();
    for (auto _ : state) {
        for (const Lookup& lookup : lookups) {
            const char* text = nullptr;
            const auto language = document.FindMember(lookup.language.c_str());
            // FindMember may be called on an object alone, and the end iterator must not be
            // dereferenced, hence the order of these tests. The text stays null on a miss and
            // where the key holds an object, as menu_24 does.
            if (language != document.MemberEnd() && language->value.IsObject()) {
                const auto key = language->value.FindMember(lookup.key.c_str());
                if (key != language->value.MemberEnd() && key->value.IsString())
                    text = key->value.GetString();
            }
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lookups.size()));
}
BENCHMARK(BM_Lookup_RapidJson);

void BM_CompactWrite_Ours(benchmark::State& state) {
    auto parsed = JsonReader::Parse(LanguageFile());
    const platform::JsonDocument& document = parsed.Document();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = document.ToCompactText();
        // The byte rate counts the compact output written, not the indented text that was parsed.
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_CompactWrite_Ours)->Unit(benchmark::kMicrosecond);

void BM_CompactWrite_RapidJson(benchmark::State& state) {
    rapidjson::Document document;
    document.Parse(LanguageFile().c_str());
    std::size_t size = 0;
    for (auto _ : state) {
        // A new buffer in each round, so its growth is timed, just as our run builds a new string
        // each time.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        size = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_CompactWrite_RapidJson)->Unit(benchmark::kMicrosecond);

}  // namespace
