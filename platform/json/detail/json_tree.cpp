#include "platform/json/detail/json_tree.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/json/detail/utf8.h"

namespace platform::detail {

namespace {

constexpr std::uint32_t FIRST_CAPACITY = 4;

void InitPayload(JsonNodeData& node, JsonType type) {
    node.type = type;
    switch (type) {
        case JsonType::Object:
            node.object = {nullptr, 0, 0};
            break;
        case JsonType::Array:
            node.array = {nullptr, 0, 0};
            break;
        case JsonType::Number:
            node.numberKind = JsonNumberKind::Int64;
            node.number.i = 0;
            node.number.literalSize = 0;
            break;
        case JsonType::Bool:
            node.boolean = false;
            break;
        default:
            node.string = {"", 0};
            break;
    }
}

}  // namespace

namespace {

// Up to CACHE_BLOCKS blocks of CACHE_MIN_SIZE bytes or more, CACHE_BYTES in all,
// kept per thread. Small blocks are left to malloc, which reuses them well.
constexpr std::size_t CACHE_MIN_SIZE = 64 * 1024;
constexpr std::size_t CACHE_BLOCKS = 8;
constexpr std::size_t CACHE_BYTES = 16 * 1024 * 1024;

struct CachedBlock {
    std::byte* data;
    std::size_t size;
};

// Set once the thread's cache is gone: a document that outlives it (a static
// one, destroyed after thread-local objects) frees its blocks directly.
thread_local bool cacheDestroyed = false;

class BlockCache {
  public:
    ~BlockCache() {
        for (const CachedBlock& block : blocks_)
            ::operator delete(block.data);
        cacheDestroyed = true;
    }

    std::byte* Take(std::size_t& size) {
        std::size_t best = blocks_.size();
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (blocks_[i].size >= size &&
                (best == blocks_.size() || blocks_[i].size < blocks_[best].size)) {
                best = i;
            }
        }
        if (best == blocks_.size()) return nullptr;
        const CachedBlock block = blocks_[best];
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(best));
        bytes_ -= block.size;
        size = block.size;
        return block.data;
    }

    bool Keep(std::byte* data, std::size_t size) {
        if (size < CACHE_MIN_SIZE || blocks_.size() == CACHE_BLOCKS ||
            bytes_ + size > CACHE_BYTES) {
            return false;
        }
        blocks_.push_back({data, size});
        bytes_ += size;
        return true;
    }

  private:
    std::vector<CachedBlock> blocks_;
    std::size_t bytes_ = 0;
};

BlockCache* Cache() {
    if (cacheDestroyed) return nullptr;
    thread_local BlockCache cache;
    return &cache;
}

}  // namespace

JsonBlock::JsonBlock(std::size_t size) : size_(size) {
    if (size >= CACHE_MIN_SIZE) {
        if (BlockCache* cache = Cache()) data_ = cache->Take(size_);
    }
    if (data_ == nullptr) {
        size_ = size;
        data_ = static_cast<std::byte*>(::operator new(size));
    }
}

JsonBlock::~JsonBlock() {
    if (data_ == nullptr) return;
    BlockCache* cache = size_ >= CACHE_MIN_SIZE ? Cache() : nullptr;
    if (cache == nullptr || !cache->Keep(data_, size_)) ::operator delete(data_);
}

JsonBlock& JsonBlock::operator=(JsonBlock&& other) noexcept {
    if (this != &other) {
        JsonBlock old(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

const char* JsonArena::CopyText(std::string_view text) {
    if (text.empty()) return "";
    char* copy = AllocateArray<char>(text.size());
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

void* JsonArena::AllocateSlow(std::size_t size) {
    blocks_.emplace_back(std::max(size, nextBlockSize_));
    const std::size_t blockSize = blocks_.back().Size();
    reserved_ += blockSize;
    nextBlockSize_ = blockSize * 2;
    cursor_ = blocks_.back().Data();
    end_ = cursor_ + blockSize;
    void* p = cursor_;
    cursor_ += size;
    return p;
}

JsonNodeData* JsonDocumentData::NewNode(JsonType type) {
    auto* node = new (arena.Allocate(sizeof(JsonNodeData))) JsonNodeData();
    InitPayload(*node, type);
    return node;
}

JsonNodeData* JsonDocumentData::NewString(std::string_view text) {
    std::string storage;
    text = WellFormedUtf8(text, storage);
    JsonNodeData* node = NewNode(JsonType::String);
    node->string = {arena.CopyText(text), static_cast<std::uint32_t>(text.size())};
    return node;
}

JsonTextPosition JsonDocumentData::PositionOf(std::size_t offset) const {
    offset = std::min(offset, sourceSize);
    const char* text = source;
    JsonTextPosition position;
    position.offset = offset;
    std::size_t lineStart = std::min(bomSize, offset);
    for (const char* p = text + lineStart; p < text + offset;) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(text + offset - p));
        if (found == nullptr) break;
        ++position.line;
        p = static_cast<const char*>(found) + 1;
        lineStart = static_cast<std::size_t>(p - text);
    }
    for (std::size_t i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position.column;
    }
    return position;
}

JsonMember* FindMember(JsonNodeData& object, std::string_view name) {
    JsonMember* const end = object.object.members + object.object.size;
    if (name.empty()) {
        for (JsonMember* m = object.object.members; m != end; ++m) {
            if (m->nameSize == 0) return m;
        }
        return nullptr;
    }
    // Keys of one language object often share their length; the first byte
    // settles most comparisons without a call.
    const char first = name[0];
    for (JsonMember* m = object.object.members; m != end; ++m) {
        if (m->nameSize == name.size() && m->name[0] == first &&
            std::memcmp(m->name, name.data(), name.size()) == 0) {
            return m;
        }
    }
    return nullptr;
}

void AppendMember(JsonArena& arena, JsonNodeData& object, std::string_view name,
                  JsonNodeData* value) {
    auto& o = object.object;
    if (o.size == o.capacity) {
        const std::uint32_t capacity = o.capacity == 0 ? FIRST_CAPACITY : o.capacity * 2;
        auto* members = arena.AllocateArray<JsonMember>(capacity);
        std::copy(o.members, o.members + o.size, members);
        o.members = members;
        o.capacity = capacity;
    }
    std::string storage;
    name = WellFormedUtf8(name, storage);
    o.members[o.size++] = {arena.CopyText(name), static_cast<std::uint32_t>(name.size()), value};
    value->parent = &object;
}

void AppendItem(JsonArena& arena, JsonNodeData& array, JsonNodeData* value) {
    auto& a = array.array;
    if (a.size == a.capacity) {
        const std::uint32_t capacity = a.capacity == 0 ? FIRST_CAPACITY : a.capacity * 2;
        auto* items = arena.AllocateArray<JsonNodeData*>(capacity);
        std::copy(a.items, a.items + a.size, items);
        a.items = items;
        a.capacity = capacity;
    }
    a.items[a.size++] = value;
    value->parent = &array;
}

void ResetNode(JsonNodeData& node, JsonType type) {
    if (node.type == JsonType::Object) {
        for (std::uint32_t i = 0; i < node.object.size; ++i)
            node.object.members[i].value->parent = nullptr;
    } else if (node.type == JsonType::Array) {
        for (std::uint32_t i = 0; i < node.array.size; ++i)
            node.array.items[i]->parent = nullptr;
    }
    InitPayload(node, type);
}

bool Contains(const JsonNodeData* tree, const JsonNodeData* node) {
    if (tree == node) return true;
    const bool empty = (tree->type != JsonType::Object && tree->type != JsonType::Array) ||
                       (tree->type == JsonType::Object && tree->object.size == 0) ||
                       (tree->type == JsonType::Array && tree->array.size == 0);
    if (empty || node == nullptr) return false;
    // Two searches in step, up from `node` and down through `tree`; the first to
    // finish decides. Building top-down (small trees placed in a deep one) and
    // bottom-up (deep trees placed in a new one) both stay linear.
    std::vector<const JsonNodeData*> pending{tree};
    for (const JsonNodeData* up = node->parent;; up = up->parent) {
        if (up == nullptr) return false;
        if (up == tree) return true;
        if (pending.empty()) return false;
        const JsonNodeData* next = pending.back();
        pending.pop_back();
        if (next == node) return true;
        if (next->type == JsonType::Object) {
            for (std::uint32_t i = 0; i < next->object.size; ++i)
                pending.push_back(next->object.members[i].value);
        } else if (next->type == JsonType::Array) {
            for (std::uint32_t i = 0; i < next->array.size; ++i)
                pending.push_back(next->array.items[i]);
        }
    }
}

}  // namespace platform::detail
