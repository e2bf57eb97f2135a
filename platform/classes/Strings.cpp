/*
 * Builds a string list's text, comma-text, name=value, file and stream operations on a few virtual
 * primitives, then supplies a concrete list kept in a vector of string and object pairs. Loading
 * and parsing end in Clear and Add; saving starts from Count and Get. Compound edits run inside
 * WithUpdate, whose nested calls share FUpdateCount, and TStringList's Changing and Changed stay
 * silent while that count is above zero. A sorted TStringList finds and places strings by binary
 * search, so its order has to agree with CompareStrings.
 */
#include "classes/Strings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "classes/Streams.h"
#include "rtl/FileAccess.h"

KVR_IMPLEMENT_CLASS(TStrings, TPersistent) {}
KVR_IMPLEMENT_CLASS(TStringList, TStrings) {}

using kvr_detail::WithUpdate;

// ---- TStrings

void TStrings::Error(const std::string& message, int index) {
    throw EStringListError(message + " (" + IntToStr(index) + ")");
}

// Together with the empty PutObject below, this lets a descendant without object storage work
// unchanged: objects handed to AddObject or InsertObject are dropped and read back as null.
TObject* TStrings::GetObject(int /*index*/) const {
    return nullptr;
}

// Replaces by deleting and inserting, so the object has to be fetched first or it would be lost
// with the old line.
void TStrings::Put(int index, const std::string& s) {
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TStrings::PutObject(int /*index*/, TObject* /*object*/) {}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

// The object goes to the index Add returns, which need not be the end: a sorted list ignoring
// duplicates returns the existing entry, and that entry then gets the new object.
int TStrings::AddObject(const std::string& s, TObject* object) {
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings* strings) {
    if (!strings) return;
    WithUpdate(*this, [&] { AddFrom(strings); });
}

void TStrings::AddFrom(const TStrings* strings) {
    // A list added to itself adds its own lines once.
    int count = strings->Count();
    // The count is taken before the loop because adding to itself makes the list grow; testing
    // Count() on each pass would never end.
    for (int i = 0; i < count; ++i)
        AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::AddStrings(const TPackedStrings& strings) {
    WithUpdate(*this, [&] { AddBatch(strings); });
}

void TStrings::AddBatch(const TPackedStrings& strings) {
    std::string s;
    for (size_t i = 0; i < strings.Count(); ++i) {
        s.assign(strings[i]);
        Add(s);
    }
}

// Put may keep the old object in place, so strings and objects are moved separately. The first
// line's string and object are saved up front because both are overwritten before they are needed.
void TStrings::Exchange(int index1, int index2) {
    WithUpdate(*this, [&] {
        TObject* object1 = GetObject(index1);
        std::string s1 = Get(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s1);
        PutObject(index2, object1);
    });
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    WithUpdate(*this, [&] {
        std::string s = Get(curIndex);
        TObject* object = GetObject(curIndex);
        // Checked before the Delete, so a bad target leaves the list as it was.
        if (newIndex < 0 || newIndex >= Count()) Error("List index out of bounds", newIndex);
        Delete(curIndex);
        // newIndex is the place in the finished list, counted after the removal: moving 0 to 2 in
        // A, B, C, D gives B, C, A, D.
        InsertObject(newIndex, s, object);
    });
}

int TStrings::CompareStrings(const std::string& a, const std::string& b) const {
    return CompareText(a, b);
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0, n = Count(); i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
        std::string s = Get(i);
        size_t eq = s.find('=');
        // A line without '=' has no name and is passed over. Names compare through CompareStrings,
        // so a case-sensitive TStringList tells "Key" from "key".
        if (eq != std::string::npos && CompareStrings(s.substr(0, eq), name) == 0) return i;
    }
    return -1;
}

std::string TStrings::Names(int index) const {
    std::string s = Get(index);
    size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(const std::string& name) const {
    int index = IndexOfName(name);
    if (index < 0) return {};
    std::string s = Get(index);
    // IndexOfName returns only lines holding '=', so the find succeeds. The split is at the first
    // one: "a=b=c" has the value "b=c".
    return s.substr(s.find('=') + 1);
}

// An existing line is rewritten in place, keeping its position. Removing a name that is not there
// does nothing.
void TStrings::SetValues(const std::string& name, const std::string& value) {
    int index = IndexOfName(name);
    if (!value.empty()) {
        if (index < 0)
            Add(name + "=" + value);
        else
            Put(index, name + "=" + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

std::string TStrings::Text() const {
    std::string out;
    for (int i = 0, n = Count(); i < n; ++i) {
        out += Get(i);
        // Ending the last line too keeps an empty list ("") distinct from a list of one empty line
        // (CR LF).
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const std::string& text) {
    WithUpdate(*this, [&] {
        Clear();
        size_t i = 0;
        while (i < text.size()) {
            size_t start = i;
            while (i < text.size() && text[i] != '\r' && text[i] != '\n')
                ++i;
            Add(text.substr(start, i - start));
            // CR is tried before LF so that the pair ends one line, not two. "a", LF, LF, "b"
            // gives a, an empty line and b; a final line break adds no extra line.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
        }
    });
}

std::string TStrings::CommaText() const {
    std::string out;
    for (int i = 0, n = Count(); i < n; ++i) {
        if (i) out += ',';
        std::string s = Get(i);
        // An empty item among others is written as a pair of quotes: "a" and "" give a,"".
        bool quote = s.empty() && n > 1;
        // The cast to unsigned char keeps bytes above 127 from counting as negative, and so as
        // blanks, where char is signed.
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            // A quote inside a quoted item is doubled: a"b is written as "a""b", which
            // SetCommaText turns back into one quote.
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void TStrings::SetCommaText(const std::string& text) {
    WithUpdate(*this, [&] {
        Clear();
        size_t i = 0, n = text.size();
        auto skipBlanks = [&] {
            while (i < n && static_cast<unsigned char>(text[i]) <= ' ')
                ++i;
        };
        skipBlanks();
        // Each pass takes one item. Blanks separate items just as commas do, so "a b,c" gives a, b
        // and c, while "a,,b" gives an empty item in the middle because the unquoted branch stops
        // at once on the second comma.
        while (i < n) {
            std::string item;
            if (text[i] == '"') {
                ++i;
                // Runs to the closing quote, keeping commas and blanks; without a closing quote
                // the item takes the rest of the text.
                while (i < n) {
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                while (i < n && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ')
                    item += text[i++];
            }
            Add(item);
            skipBlanks();
            if (i < n && text[i] == ',') {
                ++i;
                skipBlanks();
                // A trailing comma stands for one more, empty, item.
                if (i >= n) Add("");
            }
        }
    });
}

void TStrings::Assign(TPersistent* source) {
    if (source && source->Is<TStrings>()) {
        // Assigning a list to itself has to stop here, since the Clear below would empty the
        // source before it is copied.
        if (source == this) return;
        WithUpdate(*this, [&] {
            Clear();
            AddStrings(static_cast<TStrings*>(source));
        });
        return;
    }
    inherited::Assign(source);
}

// Compares the strings exactly, whatever CompareStrings does, and leaves the objects out.
bool TStrings::Equals(const TStrings* strings) const {
    if (!strings) return false;
    int n = Count();
    if (n != strings->Count()) return false;
    for (int i = 0; i < n; ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

void TStrings::BeginUpdate() {
    // Called while the count is still zero, so that TStringList's Changing gets through to
    // OnChanging. EndUpdate mirrors this by lowering the count before it reports.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored and does not take the count below
    // zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

// A list of lines larger than a form file is no list a design session loads.
constexpr uint64_t kMaxStringsFileSize = 64 * kMiB;

void TStrings::LoadFromFile(const std::string& fileName) {
    // The file is read in full before SetText clears anything, so an exception while reading
    // leaves the old lines in place.
    SetText(ReadFileLimited(fileName, kMaxStringsFileSize));
}

void TStrings::SaveToFile(const std::string& fileName) const {
    // Binary mode keeps the CR LF pairs from Text exactly as they are.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\"");
    std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the check below also catches a failure that shows
    // up only then.
    out.close();
    if (!out) throw EWriteError("Cannot write file \"" + fileName + "\"");
}

void TStrings::LoadFromStream(TStream* stream) {
    std::string text;
    char buffer[4096];
    // Read until the stream runs dry: a stream need not know its size.
    for (;;) {
        int32_t n = stream->Read(buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    SetText(text);
}

void TStrings::SaveToStream(TStream* stream) const {
    std::string text = Text();
    size_t done = 0;
    while (done < text.size()) {
        // WriteBuffer takes a 32-bit count, so long text goes out in pieces of at most 1 GiB.
        int32_t chunk = static_cast<int32_t>(std::min<size_t>(text.size() - done, 1u << 30));
        stream->WriteBuffer(text.data() + done, chunk);
        done += static_cast<size_t>(chunk);
    }
}

// ---- TStringList

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) Error("List index out of bounds", index);
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].first;
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)].second;
}

void TStringList::Put(int index, const std::string& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
    CheckIndex(index);
    Changing();
    FItems[static_cast<size_t>(index)].first = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    FItems[static_cast<size_t>(index)].second = object;
    Changed();
}

// Does the insertion for both Insert and Add without checks of its own: the caller supplies an
// index from 0 to Count() and, in a sorted list, the one Find gave.
void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
    Changing();
    FItems.insert(FItems.begin() + index, {s, object});
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted string list");
    // An index equal to Count() is allowed here and appends, which is why CheckIndex is not used.
    if (index < 0 || index > Count()) Error("List index out of bounds", index);
    InsertItem(index, s, nullptr);
}

int TStringList::Add(const std::string& s) {
    int index = Count();
    // Find overwrites index with the string's place in the order; an unsorted list skips it and
    // appends at Count(). With dupAccept a repeated string goes in ahead of its equals.
    if (FSorted && Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, s, nullptr);
    return index;
}

void TStringList::AddBatch(const TPackedStrings& strings) {
    // A sorted list places each string (and drops duplicates) as Add does.
    if (FSorted) return TStrings::AddBatch(strings);
    if (strings.Empty()) return;
    Changing();
    const size_t needed = FItems.size() + strings.Count();
    // Many small batches still grow the list geometrically.
    if (needed > FItems.capacity()) FItems.reserve(std::max(needed, 2 * FItems.capacity()));
    for (size_t i = 0; i < strings.Count(); ++i)
        FItems.emplace_back(std::string(strings[i]), nullptr);
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    Changed();
}

int TStringList::IndexOf(const std::string& s) const {
    if (!FSorted) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

// Needs the items in CompareStrings order. Ends with lo at the first item not less than s: looking
// for d in a, c, e gives false and 2, the place to insert it.
bool TStringList::Find(const std::string& s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(FItems[static_cast<size_t>(mid)].first, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Accepted duplicates: go on to the first of the equal strings.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::Sort() {
    if (FItems.size() < 2) return;
    Changing();
    // Stable, so strings that compare equal keep their relative order.
    std::stable_sort(FItems.begin(), FItems.end(), [this](const auto& a, const auto& b) {
        return CompareStrings(a.first, b.first) < 0;
    });
    Changed();
}

void TStringList::SetSorted(bool sorted) {
    if (FSorted == sorted) return;
    // Sorts before the flag is set. Duplicates already in the list stay, as FDuplicates is
    // consulted only in Add.
    if (sorted) Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
    if (FCaseSensitive == caseSensitive) return;
    // Set before sorting, because Sort compares through it. The order can really change: "a", "B"
    // without case becomes "B", "a" with it.
    FCaseSensitive = caseSensitive;
    if (FSorted) Sort();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    if (FCaseSensitive) return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
    return CompareText(a, b);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
