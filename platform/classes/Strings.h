// TStrings, the abstract list of strings with associated objects that controls publish as
// `Lines` and `Items`, and TStringList, its stand-alone implementation.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>
#include <utility>
#include <vector>

#include "classes/Persistent.h"
#include "rtl/PackedStrings.h"
#include "rtl/ScopeGuard.h"

class TStream;

KVR_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
    KVR_CLASS(TStrings, TPersistent)
public:
    // ---- What a descendant provides.
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual TObject* GetObject(int index) const;
    virtual void Put(int index, const std::string& s);
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const std::string& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- Built on those.
    std::string Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    std::string operator[](int index) const { return Get(index); }

    virtual int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* object);
    void InsertObject(int index, const std::string& s, TObject* object);
    void AddStrings(const TStrings* strings);
    // Adds each of them as Add would, as one change; a list that can take them all at once
    // (a memo's text, a plain string list) does so.
    void AddStrings(const TPackedStrings& strings);
    virtual void Exchange(int index1, int index2);
    virtual void Move(int curIndex, int newIndex);

    virtual int IndexOf(const std::string& s) const;
    int IndexOfObject(const TObject* object) const;
    // The index of the first "name=value" line with this name, -1 when none.
    int IndexOfName(const std::string& name) const;
    std::string Names(int index) const;
    std::string Values(const std::string& name) const;
    // An empty value removes the line, as the platform does.
    void SetValues(const std::string& name, const std::string& value);

    // Lines joined with CR LF, each line ending with one. Setting accepts CR, LF and CR LF.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    // Comma-separated, items with blanks, commas or quotes in double quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);

    void Assign(TPersistent* source) override;
    // Same count and the same strings in order (case-sensitive).
    bool Equals(const TStrings* strings) const;

    // Changes between BeginUpdate and the matching EndUpdate notify once.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;

protected:
    virtual void SetUpdateState(bool /*updating*/) {}
    // AddStrings' work, inside its update: by default one Add each.
    virtual void AddBatch(const TPackedStrings& strings);
    // AddStrings' work for another list (or this one: its lines as they were), inside its
    // update: by default one AddObject each.
    virtual void AddFrom(const TStrings* strings);
    // Case-insensitive by default; a TStringList follows its CaseSensitive setting.
    virtual int CompareStrings(const std::string& a, const std::string& b) const;
    [[noreturn]] static void Error(const std::string& message, int index);

private:
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
    KVR_CLASS(TStringList, TStrings)
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    std::string Get(int index) const override;
    TObject* GetObject(int index) const override;
    void Put(int index, const std::string& s) override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::string& s) override;
    void Exchange(int index1, int index2) override;
    int IndexOf(const std::string& s) const override;

    // Binary search of a sorted list: true when found; index is where s is or would go.
    bool Find(const std::string& s, int& index) const;
    virtual void Sort();

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool caseSensitive);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    void AddBatch(const TPackedStrings& strings) override;
    int CompareStrings(const std::string& a, const std::string& b) const override;
    virtual void Changed();
    virtual void Changing();

private:
    void CheckIndex(int index) const;
    void InsertItem(int index, const std::string& s, TObject* object);

    std::vector<std::pair<std::string, TObject*>> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

namespace kvr_detail {
// Runs body between BeginUpdate and EndUpdate; an exception ends the update too.
template <class F> void WithUpdate(TStrings& strings, F&& body) {
    strings.BeginUpdate();
    auto restore = ScopeExit([&] { strings.EndUpdate(); });
    body();
}
} // namespace kvr_detail

#pragma GCC visibility pop
