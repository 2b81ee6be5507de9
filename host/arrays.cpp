// Host arrays and the narrow/wide text copies of the stand-in toolkit.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

#include "standin.h"
#include "toolkit/ProToolkit.h"

namespace {

// The header sits right before the elements, so the handle a caller indexes is the
// element block itself. Aligned like malloc so that every element type fits.
struct alignas(std::max_align_t) ArrayHeader {
    // Second check after the registry: newBlock writes kLiveMagic here and releaseBlock overwrites
    // it, so headerOf refuses a block whose header no longer carries the mark.
    unsigned magic;
    int elementSize;
    // Elements in use, never more than capacity. Slots from count up to capacity are spare room
    // that addObjects fills without moving the block.
    int count;
    int capacity;
    // The caller's reallocation_size, at least 1: a full block grows by no fewer elements than
    // this, unless the kMaxBytes limit cuts the step short.
    int growth;
};

constexpr unsigned kLiveMagic = 0x56'4B'41'52u;  // "VKAR"
constexpr int kMaxBytes = 100000000;             // the most one array may hold

// Every live array by its element pointer. A handle is dereferenced only when it is in
// here, so freed or foreign pointers never are.
std::unordered_set<void*>& liveBlocks() {
    static std::unordered_set<void*> blocks;
    return blocks;
}

// Wide strings that ProWstringArrayObjectAdd copied onto the heap; only these are
// freed by ProWstringArrayFree.
std::unordered_set<wchar_t*>& ownedStrings() {
    static std::unordered_set<wchar_t*> strings;
    return strings;
}

// Turns a caller's handle back into its header, or null. The registry lookup has to come first:
// reading the magic of an unknown pointer would already touch memory that may not belong to this
// host.
ArrayHeader* headerOf(ProArray array) {
    if (array == nullptr || liveBlocks().count(array) == 0) {
        return nullptr;
    }
    ArrayHeader* header = reinterpret_cast<ArrayHeader*>(static_cast<char*>(array) - sizeof(ArrayHeader));
    return header->magic == kLiveMagic ? header : nullptr;
}

char* elementsOf(ArrayHeader* header) {
    return reinterpret_cast<char*>(header) + sizeof(ArrayHeader);
}

// Needs elementSize above 0, which callers check before they divide here. Elements of 8 bytes give
// 12,500,000; the header's own bytes are not counted.
int maxCount(int elementSize) {
    return kMaxBytes / elementSize;
}

// A fresh block of `capacity` zero-filled elements.
ArrayHeader* newBlock(int elementSize, int capacity) {
    size_t bytes = sizeof(ArrayHeader) + static_cast<size_t>(elementSize) * static_cast<size_t>(capacity);
    void* memory = std::calloc(1, bytes);
    if (memory == nullptr) {
        return nullptr;
    }
    ArrayHeader* header = static_cast<ArrayHeader*>(memory);
    // calloc leaves count and growth at 0. The caller must set both and enter the element pointer
    // in liveBlocks; until then headerOf does not know the block.
    header->magic = kLiveMagic;
    header->elementSize = elementSize;
    header->capacity = capacity;
    return header;
}

// Freed blocks are poisoned first, so a caller still reading through a stale handle
// sees rubbish at once instead of the old values.
void releaseBlock(ArrayHeader* header) {
    // The size is worked out before the memset, which wipes the very elementSize and capacity it
    // depends on. Callers take the handle out of liveBlocks first.
    size_t bytes = sizeof(ArrayHeader) + static_cast<size_t>(header->elementSize) * header->capacity;
    std::memset(header, 0xA5, bytes);
    std::free(header);
}

ProError allocArray(int n_objects, int object_size, int reallocation_size, ProArray* p_array) {
    if (p_array == nullptr || object_size <= 0 || n_objects < 0 || reallocation_size <= 0) {
        return PRO_TK_BAD_INPUTS;
    }
    if (n_objects > maxCount(object_size)) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    // An empty array still gets room for one element, so its handle points inside the block and
    // not just past its end.
    int capacity = n_objects > 0 ? n_objects : 1;
    ArrayHeader* header = newBlock(object_size, capacity);
    if (header == nullptr) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    header->count = n_objects;
    header->growth = reallocation_size;
    *p_array = elementsOf(header);
    liveBlocks().insert(*p_array);
    return PRO_TK_NO_ERROR;
}

// The array's block with room for `needed` elements: the same block when it has it,
// else a new one holding the elements so far (null when none can be had; the array is
// as it was).
ArrayHeader* withCapacity(ProArray* p_array, ArrayHeader* header, int needed) {
    if (needed <= header->capacity) {
        return header;
    }
    // Always a new block: a caller that kept a pointer into the old one is caught by the
    // poisoning instead of working by luck.
    int size = header->elementSize;
    long long grown = static_cast<long long>(header->capacity) * 2;
    grown = std::max(grown, static_cast<long long>(header->capacity) + header->growth);
    grown = std::max(grown, static_cast<long long>(needed));
    grown = std::min(grown, static_cast<long long>(maxCount(size)));
    ArrayHeader* moved = newBlock(size, static_cast<int>(grown));
    if (moved == nullptr) {
        return nullptr;
    }
    moved->count = header->count;
    moved->growth = header->growth;
    std::memcpy(elementsOf(moved), elementsOf(header), static_cast<size_t>(header->count) * size);
    liveBlocks().erase(*p_array);
    releaseBlock(header);
    *p_array = elementsOf(moved);
    liveBlocks().insert(*p_array);
    return moved;
}

ProError addObjects(ProArray* p_array, int index, int n_objects, const void* p_object) {
    if (p_array == nullptr || n_objects <= 0 || p_object == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    ArrayHeader* header = headerOf(*p_array);
    if (header == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    if (index == -1) {
        index = header->count;
    }
    if (index < 0 || index > header->count) {
        return PRO_TK_BAD_INPUTS;
    }
    int size = header->elementSize;
    if (n_objects > maxCount(size) - header->count) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    // The new elements may come from this very array, which may move below: only then
    // are they copied first.
    const char* source = static_cast<const char*>(p_object);
    const char* block = elementsOf(header);
    std::vector<char> copy;
    auto at = [](const char* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); };
    if (at(source) + static_cast<size_t>(n_objects) * size > at(block) &&
        at(source) < at(block) + static_cast<size_t>(header->capacity) * size) {
        copy.assign(source, source + static_cast<size_t>(n_objects) * size);
        source = copy.data();
    }
    header = withCapacity(p_array, header, header->count + n_objects);
    if (header == nullptr) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    int needed = header->count + n_objects;
    char* elements = elementsOf(header);
    std::memmove(elements + static_cast<size_t>(index + n_objects) * size, elements + static_cast<size_t>(index) * size,
                 static_cast<size_t>(header->count - index) * size);
    std::memcpy(elements + static_cast<size_t>(index) * size, source, static_cast<size_t>(n_objects) * size);
    header->count = needed;
    return PRO_TK_NO_ERROR;
}

// Room for n_objects zero-filled elements at the end, for a caller that fills them in
// place; the first of them in *added.
ProError appendRoom(ProArray* p_array, int n_objects, void** added) {
    ArrayHeader* header = p_array == nullptr ? nullptr : headerOf(*p_array);
    if (header == nullptr || n_objects < 0 || added == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    int size = header->elementSize;
    if (n_objects > maxCount(size) - header->count) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    ArrayHeader* grown = withCapacity(p_array, header, header->count + n_objects);
    if (grown == nullptr) {
        return PRO_TK_OUT_OF_MEMORY;
    }
    char* first = elementsOf(grown) + static_cast<size_t>(grown->count) * size;
    // A new block is zero-filled already; room in the old one may hold what was removed.
    if (grown == header) {
        std::memset(first, 0, static_cast<size_t>(n_objects) * size);
    }
    header = grown;
    header->count += n_objects;
    *added = first;
    return PRO_TK_NO_ERROR;
}

// Frees the block only; whatever the elements point to is left alone. The caller's handle is set
// to null, so a second call through the same variable answers PRO_TK_BAD_INPUTS.
ProError freeArray(ProArray* p_array) {
    if (p_array == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    ArrayHeader* header = headerOf(*p_array);
    if (header == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    liveBlocks().erase(*p_array);
    releaseBlock(header);
    *p_array = nullptr;
    return PRO_TK_NO_ERROR;
}

}  // namespace

namespace standin {

int liveArrays() {
    // Arrays allocated and not yet freed. Growth removes one handle and adds another, so it does
    // not change the number.
    return static_cast<int>(liveBlocks().size());
}

ProError hostArrayAlloc(int objectSize, ProArray* array) {
    // Starts empty with a growth step of 1, so single appends double the block: room for 1, 2, 4,
    // 8 elements.
    return allocArray(0, objectSize, 1, array);
}

ProError hostArrayAppend(ProArray* array, const void* object) {
    return addObjects(array, -1, 1, object);
}

ProError hostArrayAppendMany(ProArray* array, int count, const void* objects) {
    // addObjects refuses a count of 0, but for the host adding nothing is a success. In that case
    // neither the array nor objects is looked at, so objects may be null.
    return count == 0 ? PRO_TK_NO_ERROR : addObjects(array, -1, count, objects);
}

ProError hostArrayAppendRoom(ProArray* array, int count, void** added) {
    return appendRoom(array, count, added);
}

ProError hostArrayFree(ProArray* array) {
    return freeArray(array);
}

int hostArrayElementSize(ProArray array) {
    ArrayHeader* header = headerOf(array);
    // -1 marks a handle that is not live, which callers can tell from a real size because sizes
    // are above 0.
    return header == nullptr ? -1 : header->elementSize;
}

int hostArraySize(ProArray array) {
    ArrayHeader* header = headerOf(array);
    return header == nullptr ? -1 : header->count;
}

std::string narrowText(const wchar_t* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (; *text != L'\0'; ++text) {
        wchar_t c = *text;
        // Codes 0 to 0xFF become the byte of the same value, all others '?': 0xE9 stays byte E9,
        // 0x20AC turns into '?'. The test against 0 matters where wchar_t is signed.
        out.push_back(c >= 0 && c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?');
    }
    return out;
}

// capacity counts the terminator. With capacity 4, "bol" fits, while "bolts" leaves "bol" in the
// field and answers PRO_TK_LINE_TOO_LONG; a cut text is still terminated.
ProError copyToWide(wchar_t* field, int capacity, const std::string& text) {
    if (field == nullptr || capacity <= 0) {
        return PRO_TK_BAD_INPUTS;
    }
    size_t limit = static_cast<size_t>(capacity) - 1;
    size_t n = std::min(limit, text.size());
    for (size_t i = 0; i < n; ++i) {
        // The step through unsigned char keeps bytes from 0x80 up at their value; a signed char
        // would be widened to a negative number first.
        field[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
    field[n] = L'\0';
    return text.size() > limit ? PRO_TK_LINE_TOO_LONG : PRO_TK_NO_ERROR;
}

}  // namespace standin

extern "C" {

VK_TOOLKIT_FUNCTION(ProArrayAlloc, (n_objects, object_size, reallocation_size, p_array), int n_objects, int object_size,
                    int reallocation_size, ProArray* p_array) {
    return allocArray(n_objects, object_size, reallocation_size, p_array);
}

VK_TOOLKIT_FUNCTION(ProArrayObjectAdd, (p_array, index, n_objects, p_object), ProArray* p_array, int index,
                    int n_objects, void* p_object) {
    return addObjects(p_array, index, n_objects, p_object);
}

VK_TOOLKIT_FUNCTION(ProArraySizeGet, (array, p_size), ProArray array, int* p_size) {
    ArrayHeader* header = headerOf(array);
    if (header == nullptr || p_size == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *p_size = header->count;
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProArrayFree, (p_array), ProArray* p_array) {
    return freeArray(p_array);
}

VK_TOOLKIT_FUNCTION(ProArrayMaxCountGet, (object_size, p_max_count), int object_size, int* p_max_count) {
    if (object_size <= 0 || p_max_count == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    *p_max_count = maxCount(object_size);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWstringArrayObjectAdd, (p_array, n_objects, p_object), wchar_t*** p_array, int n_objects,
                    wchar_t** p_object) {
    if (p_array == nullptr || n_objects <= 0 || p_object == nullptr) {
        return PRO_TK_BAD_INPUTS;
    }
    // Appending may move the block, so the work goes through a local handle that is written back
    // once the append has succeeded.
    ProArray array = *p_array;
    // The array must hold pointers. A handle that is not live gives -1 here and fails the same
    // test.
    if (standin::hostArrayElementSize(array) != static_cast<int>(sizeof(wchar_t*))) {
        return PRO_TK_BAD_INPUTS;
    }
    // All texts are checked before the first is copied, so a null among them refuses the whole
    // call with nothing to undo.
    for (int i = 0; i < n_objects; ++i) {
        if (p_object[i] == nullptr) {
            return PRO_TK_BAD_INPUTS;
        }
    }
    std::vector<wchar_t*> copies;
    for (int i = 0; i < n_objects; ++i) {
        size_t length = std::wcslen(p_object[i]);
        wchar_t* copy = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
        if (copy == nullptr) {
            for (wchar_t* made : copies) {
                std::free(made);
            }
            return PRO_TK_OUT_OF_MEMORY;
        }
        std::wmemcpy(copy, p_object[i], length + 1);
        copies.push_back(copy);
    }
    // The array stores the pointers, not the characters. Until this append succeeds the copies
    // belong to this function, which is why the failure path frees each of them.
    ProError result = addObjects(&array, -1, n_objects, copies.data());
    if (result != PRO_TK_NO_ERROR) {
        for (wchar_t* made : copies) {
            std::free(made);
        }
        return result;
    }
    // Entered only after the append, so ownedStrings holds no pointer that the failure path has
    // freed.
    ownedStrings().insert(copies.begin(), copies.end());
    *p_array = static_cast<wchar_t**>(array);
    return PRO_TK_NO_ERROR;
}

VK_TOOLKIT_FUNCTION(ProWstringArrayFree, (array), wchar_t** array) {
    ArrayHeader* header = headerOf(array);
    if (header == nullptr || header->elementSize != static_cast<int>(sizeof(wchar_t*))) {
        return PRO_TK_BAD_INPUTS;
    }
    // Erasing from ownedStrings also guards against duplicates: a pointer found twice in the array
    // is erased, and so freed, the first time only.
    for (int i = 0; i < header->count; ++i) {
        // Only texts this host copied are its to free; anything else a caller put in
        // (a literal, its own buffer) stays alone.
        if (ownedStrings().erase(array[i]) == 1) {
            std::free(array[i]);
        }
    }
    // The handle came by value, so freeArray clears this local copy; the caller's own variable
    // keeps the old address and must not be used again.
    ProArray handle = array;
    return freeArray(&handle);
}

}  // extern "C"

namespace {

// The copies empty the caller's buffer also when an injected failure answers them, so
// a caller that goes on regardless reads no stale text: written out, not through
// VK_TOOLKIT_FUNCTION, whose injected answer skips the work.
[[maybe_unused]] const bool copiesRegistered =
    standin::registerToolkitFunction("ProStringToWstringN") && standin::registerToolkitFunction("ProWstringToStringN");

// True when an injected answer replaces the real copy; the caller then returns *code and skips the
// conversion. A null buffer or one without room is not written to.
template <typename Char>
bool injectedCopy(standin::ToolkitCall& call, Char* out, int capacity, ProError* code) {
    if (!call.injected(code)) {
        return false;
    }
    if (out != nullptr && capacity > 0) {
        out[0] = Char{};
    }
    return true;
}

ProError stringToWstring(wchar_t* out, const char* in, int capacity) {
    if (out == nullptr || capacity <= 0) {
        return PRO_TK_BAD_INPUTS;
    }
    // The buffer is tested before the input, because a null input still empties the buffer before
    // the error is answered.
    if (in == nullptr) {
        out[0] = L'\0';
        return PRO_TK_BAD_INPUTS;
    }
    return standin::copyToWide(out, capacity, in);
}

ProError wstringToString(char* out, const wchar_t* in, int capacity) {
    if (out == nullptr || capacity <= 0) {
        return PRO_TK_BAD_INPUTS;
    }
    if (in == nullptr) {
        out[0] = '\0';
        return PRO_TK_BAD_INPUTS;
    }
    int i = 0;
    // Stops one short of capacity to leave room for the terminator, so no more than capacity
    // characters of the input are looked at.
    for (; i < capacity - 1 && in[i] != L'\0'; ++i) {
        wchar_t c = in[i];
        out[i] = c >= 0 && c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    }
    out[i] = '\0';
    // in[i] is the first character not copied. With capacity 4, "bolt" stops at i = 3 on 't' and
    // is too long; "bol" stops at 3 on the terminator and fits.
    return in[i] != L'\0' ? PRO_TK_LINE_TOO_LONG : PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

ProError ProStringToWstringN(wchar_t* out, const char* in, int capacity) {
    // The argument text is built only while calls are logged; otherwise an empty string spares the
    // formatting.
    standin::ToolkitCall call("ProStringToWstringN",
                              standin::callLogging() ? standin::argumentText(out, in, capacity) : std::string());
    ProError code = PRO_TK_NO_ERROR;
    // injectedCopy runs first and code is read only if it said true. Either way the result passes
    // through call.answer.
    return call.answer(injectedCopy(call, out, capacity, &code) ? code : stringToWstring(out, in, capacity));
}

ProError ProWstringToStringN(char* out, const wchar_t* in, int capacity) {
    standin::ToolkitCall call("ProWstringToStringN",
                              standin::callLogging() ? standin::argumentText(out, in, capacity) : std::string());
    ProError code = PRO_TK_NO_ERROR;
    return call.answer(injectedCopy(call, out, capacity, &code) ? code : wstringToString(out, in, capacity));
}

}  // extern "C"
