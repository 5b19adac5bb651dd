#include "platform/json/detail/json_tree.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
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

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_JSON_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_JSON_HEAP_BLOCKS 1
#endif
#endif

// Blocks of CACHE_MIN_SIZE bytes or more go back to a per-thread cache of the
// most recently freed ones, and the next large block is taken from it: the
// language store parses a whole file on every lookup, a level is parsed again
// each time it is loaded, and fresh memory for each parse costs more in page
// faults than the parse itself. Smaller blocks are left to malloc, which
// reuses them well.
//
// Blocks of MAPPED_MIN_SIZE bytes or more (a large scene's text and tree) are
// mapped on their own, so that malloc does not hand their pages back to the
// kernel on every free. The cache keeps up to CACHE_RESIDENT_BYTES of its
// blocks as they are; the kernel may take the pages of the others whenever it
// needs them (MADV_FREE), and if it has not, the next parse reuses them
// without a fault. Builds with the address sanitizer keep every block on the
// heap, where the sanitizer sees it.
constexpr std::size_t CACHE_MIN_SIZE = 64 * 1024;
constexpr std::size_t CACHE_BLOCKS = 16;
constexpr std::size_t CACHE_HEAP_BYTES = 16 * 1024 * 1024;
constexpr std::size_t CACHE_RESIDENT_BYTES = 16 * 1024 * 1024;
#if defined(PLATFORM_JSON_HEAP_BLOCKS) || !defined(MADV_FREE)
constexpr std::size_t MAPPED_MIN_SIZE = SIZE_MAX;
#else
constexpr std::size_t MAPPED_MIN_SIZE = 1024 * 1024;
#endif
constexpr std::size_t CACHE_MAPPED_BYTES = 512 * 1024 * 1024;
// A block is handed out for a request of at least a quarter of its size.
constexpr std::size_t CACHE_FIT = 4;

bool IsMapped(std::size_t size) {
    return size >= MAPPED_MIN_SIZE;
}

std::size_t BlockSizeFor(std::size_t size) {
    if (!IsMapped(size)) return size;
    constexpr std::size_t GRAIN = 64 * 1024;
    return (size + GRAIN - 1) & ~(GRAIN - 1);
}

std::byte* NewBlock(std::size_t size) {
#if !defined(PLATFORM_JSON_HEAP_BLOCKS) && defined(MADV_FREE)
    if (IsMapped(size)) {
        void* mapped =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        return static_cast<std::byte*>(mapped);
    }
#endif
    return static_cast<std::byte*>(::operator new(size));
}

void DeleteBlock(std::byte* data, std::size_t size) {
#if !defined(PLATFORM_JSON_HEAP_BLOCKS) && defined(MADV_FREE)
    if (IsMapped(size)) {
        munmap(data, size);
        return;
    }
#endif
    (void)size;
    ::operator delete(data);
}

struct CachedBlock {
    std::byte* data;
    std::size_t size;
    bool resident;  // its pages not offered back to the kernel
};

// Set once the thread's cache is gone: a document that outlives it (a static
// one, destroyed after thread-local objects) frees its blocks directly.
thread_local bool cacheDestroyed = false;

class BlockCache {
  public:
    ~BlockCache() {
        Clear();
        cacheDestroyed = true;
    }

    void Clear() {
        for (const CachedBlock& block : blocks_)
            DeleteBlock(block.data, block.size);
        blocks_.clear();
        heapBytes_ = 0;
        mappedBytes_ = 0;
        residentBytes_ = 0;
    }

    // The smallest cached block that fits `size` and is not far larger.
    std::byte* Take(std::size_t& size) {
        std::size_t best = blocks_.size();
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const std::size_t candidate = blocks_[i].size;
            if (candidate >= size && candidate / CACHE_FIT <= size &&
                (best == blocks_.size() || candidate < blocks_[best].size)) {
                best = i;
            }
        }
        if (best == blocks_.size()) return nullptr;
        const CachedBlock block = Remove(best);
        size = block.size;
        return block.data;
    }

    // Keeps the block, giving up the longest-kept ones when the cache is full.
    bool Keep(std::byte* data, std::size_t size) {
        const bool mapped = IsMapped(size);
        if (size < CACHE_MIN_SIZE || size > (mapped ? CACHE_MAPPED_BYTES : CACHE_HEAP_BYTES))
            return false;
        const bool resident = !mapped || residentBytes_ + size <= CACHE_RESIDENT_BYTES;
#if !defined(PLATFORM_JSON_HEAP_BLOCKS) && defined(MADV_FREE)
        if (!resident) madvise(data, size, MADV_FREE);
#endif
        blocks_.push_back({data, size, resident});
        BytesOf(size) += size;
        if (resident) residentBytes_ += size;
        while (blocks_.size() > CACHE_BLOCKS || heapBytes_ > CACHE_HEAP_BYTES ||
               mappedBytes_ > CACHE_MAPPED_BYTES) {
            const CachedBlock block = Remove(OldestToGiveUp());
            DeleteBlock(block.data, block.size);
        }
        return true;
    }

  private:
    CachedBlock Remove(std::size_t i) {
        const CachedBlock block = blocks_[i];
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
        BytesOf(block.size) -= block.size;
        if (block.resident) residentBytes_ -= block.size;
        return block;
    }

    std::size_t& BytesOf(std::size_t size) {
        return IsMapped(size) ? mappedBytes_ : heapBytes_;
    }

    // The oldest block of the kind over its budget, or the oldest of all when
    // only the count is over.
    std::size_t OldestToGiveUp() const {
        const bool heapOver = heapBytes_ > CACHE_HEAP_BYTES;
        const bool mappedOver = mappedBytes_ > CACHE_MAPPED_BYTES;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const bool mapped = IsMapped(blocks_[i].size);
            if ((!heapOver && !mappedOver) || (mapped ? mappedOver : heapOver)) return i;
        }
        return 0;
    }

    std::vector<CachedBlock> blocks_;  // oldest first
    std::size_t heapBytes_ = 0;
    std::size_t mappedBytes_ = 0;
    std::size_t residentBytes_ = 0;  // of the blocks kept as they are, heap ones too
};

BlockCache* Cache() {
    if (cacheDestroyed) return nullptr;
    thread_local BlockCache cache;
    return &cache;
}

}  // namespace

void ReleaseKeptBlocks() {
    if (BlockCache* cache = Cache()) cache->Clear();
}

JsonBlock::JsonBlock(std::size_t size) : size_(BlockSizeFor(size)) {
    if (size_ >= CACHE_MIN_SIZE) {
        if (BlockCache* cache = Cache()) data_ = cache->Take(size_);
    }
    if (data_ == nullptr) data_ = NewBlock(size_);  // Take left size_ as it was
}

JsonBlock::~JsonBlock() {
    if (data_ == nullptr) return;
    BlockCache* cache = size_ >= CACHE_MIN_SIZE ? Cache() : nullptr;
    if (cache == nullptr || !cache->Keep(data_, size_)) DeleteBlock(data_, size_);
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
