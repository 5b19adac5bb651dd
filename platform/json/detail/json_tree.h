#pragma once

// Storage of a JSON tree. Only the json .cpp files include this header.
//
// A document owns an arena; every node is one arena block that never moves, so a
// JsonNode handle (a pointer to a node) stays valid for the document's lifetime,
// also after its container grew or after it was removed from it. Containers hold
// arrays of pointers (arrays) or of {name, pointer} (objects); growing one
// allocates a larger array in the arena and abandons the old one, which the arena
// frees with the document. Strings are views: into the parse buffer for text
// that was parsed, into the arena for text set later.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json_text_position.h"
#include "platform/json/json_type.h"

namespace platform::detail {

struct JsonNodeData;

// One object member. The name is a view like a string value.
struct JsonMember {
    const char* name = nullptr;
    std::uint32_t nameSize = 0;
    JsonNodeData* value = nullptr;

    std::string_view Name() const { return {name, nameSize}; }
};

enum class JsonNumberKind : std::uint8_t { Int64, Uint64, Double, Float };

inline constexpr std::uint32_t JSON_NO_OFFSET = 0xFFFFFFFFu;

struct JsonNodeData;

// The payloads of a node, one per kind; a node holds one of them (the union in
// JsonNodeData). Declared apart, since a type may not be declared inside an
// anonymous union.
struct JsonStringData {
    const char* data;
    std::uint32_t size;
};
struct JsonNumberData {
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        float f;
    };
    // A number read from text keeps the length of its literal (which starts
    // at `offset` in the source), so that it is written back as it was read
    // and converts to float without a detour through double. 0 for numbers
    // made in code.
    std::uint32_t literalSize;
};
struct JsonObjectData {
    JsonMember* members;
    std::uint32_t size;
    std::uint32_t capacity;
};
struct JsonArrayData {
    JsonNodeData** items;
    std::uint32_t size;
    std::uint32_t capacity;
};

struct JsonNodeData {
    JsonType type = JsonType::Null;
    JsonNumberKind numberKind = JsonNumberKind::Int64;
    std::uint16_t unused = 0;
    std::uint32_t offset = JSON_NO_OFFSET;  // byte offset of the node's first byte in the source
    JsonNodeData* parent = nullptr;         // null for the root and for detached nodes
    union {
        bool boolean;
        JsonStringData string;
        JsonNumberData number;
        JsonObjectData object;
        JsonArrayData array;
    };

    JsonNodeData() : string{nullptr, 0} {}
};

static_assert(sizeof(JsonNodeData) == 32, "nodes are kept small for parse speed");

// A block of raw memory. Large blocks come from and go back to a per-thread
// cache of the most recently freed ones: the language store parses a whole file
// on every lookup, a level is parsed again each time it is loaded, and fresh
// memory for each parse costs more in page faults than the parse itself.
class JsonBlock {
  public:
    JsonBlock() = default;
    explicit JsonBlock(std::size_t size);
    ~JsonBlock();
    JsonBlock(JsonBlock&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    JsonBlock& operator=(JsonBlock&& other) noexcept;
    JsonBlock(const JsonBlock&) = delete;
    JsonBlock& operator=(const JsonBlock&) = delete;

    std::byte* Data() const { return data_; }
    char* Chars() const { return reinterpret_cast<char*>(data_); }
    std::size_t Size() const { return size_; }  // at least the size asked for

  private:
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

// Frees the blocks the calling thread keeps for later parses.
void ReleaseKeptBlocks();

// Bump allocator. Blocks grow geometrically; nothing is freed before the arena.
class JsonArena {
  public:
    explicit JsonArena(std::size_t firstBlockSize = 4096) : nextBlockSize_(firstBlockSize) {}

    void* Allocate(std::size_t size) {
        size = (size + 7u) & ~std::size_t{7u};
        if (static_cast<std::size_t>(end_ - cursor_) < size) return AllocateSlow(size);
        void* p = cursor_;
        cursor_ += size;
        return p;
    }

    template <class T>
    T* AllocateArray(std::size_t count) {
        return static_cast<T*>(Allocate(sizeof(T) * count));
    }

    // Copies text into the arena (not NUL-terminated).
    const char* CopyText(std::string_view text);

    std::size_t BytesReserved() const { return reserved_; }

  private:
    void* AllocateSlow(std::size_t size);

    std::vector<JsonBlock> blocks_;
    std::byte* cursor_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextBlockSize_;
    std::size_t reserved_ = 0;
};

class JsonDocumentData {
  public:
    explicit JsonDocumentData(std::size_t firstBlockSize = 4096) : arena(firstBlockSize) {}

    JsonArena arena;
    // Holds `source` and `parseBuffer`.
    JsonBlock textBlock;
    // The text as given (byte-order mark included), padded with zero bytes; null
    // for a document built in code. Offsets, lines and columns refer to it.
    const char* source = nullptr;
    std::size_t sourceSize = 0;
    std::size_t bomSize = 0;
    // The copy that the parser decoded in place; parsed string values point into it.
    char* parseBuffer = nullptr;
    JsonNodeData* root = nullptr;
    // False once no object can repeat a member name: the reader found none,
    // or duplicates were removed; code only ever adds a name not yet there.
    bool mayRepeatNames = true;

    JsonNodeData* NewNode(JsonType type);
    JsonNodeData* NewString(std::string_view text);

    std::string_view SourceText() const { return {source, sourceSize}; }
    // Clamped to the end of the source; line 1 starts after a byte-order mark.
    JsonTextPosition PositionOf(std::size_t offset) const;
    std::string_view NumberLiteral(const JsonNodeData& node) const {
        return {source + node.offset, node.number.literalSize};
    }
};

// Tree operations shared by the node handle, the reader and the writer.
JsonMember* FindMember(JsonNodeData& object, std::string_view name);
void AppendMember(JsonArena& arena, JsonNodeData& object, std::string_view name,
                  JsonNodeData* value);
void AppendItem(JsonArena& arena, JsonNodeData& array, JsonNodeData* value);
// Turns `node` into a detached empty value of its new kind; children lose their parent.
void ResetNode(JsonNodeData& node, JsonType type);
// Whether `node` is `tree` or lies inside it.
bool Contains(const JsonNodeData* tree, const JsonNodeData* node);

}  // namespace platform::detail
