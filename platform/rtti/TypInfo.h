// Run-time type information: a record per type, and published properties declared once per
// class next to it. Form reading, form writing and the Object Inspector work from these tables.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rtl/System.h"

enum TTypeKind : uint8_t {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray
};
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeData {
    TOrdType OrdType = otSLong;
    int64_t MinValue = 0; // ordinals
    int64_t MaxValue = 0;
    PTypeInfo BaseType = nullptr;      // enumerations: the type itself
    std::vector<std::string> NameList; // enumerations: identifiers by ordinal
    PTypeInfo CompType = nullptr;      // sets: the element type
    TFloatType FloatType = ftDouble;   // floats
    TClass (*ClassTypeFn)() = nullptr; // classes, resolved on demand
    std::string UnitName;
    TClass ClassType() const { return ClassTypeFn ? ClassTypeFn() : nullptr; }
};

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    std::string Name;
    TTypeData Data;
};

const TTypeData* GetTypeData(PTypeInfo typeInfo);
// The identifier of an ordinal of an enumeration ("" outside its range); Boolean gives
// "False"/"True".
std::string GetEnumName(PTypeInfo typeInfo, int value);
// The ordinal of an identifier (case-insensitive), -1 when the enumeration has none.
int GetEnumValue(PTypeInfo typeInfo, const std::string& name);
extern const char* const BooleanIdents[2]; // "False", "True"
namespace kvr_detail {
// Boolean, ByteBool, WordBool, LongBool: an enumeration of False and True (or a subrange of one).
bool IsBooleanType(PTypeInfo typeInfo);
} // namespace kvr_detail

// ---- Builders for type records (function-local statics, so any library may declare types).
namespace kvr_detail {
constexpr int CountIdentifiers(const char* text) {
    int count = 1;
    for (; *text; ++text)
        if (*text == ',') ++count;
    return count;
}
TTypeInfo MakeOrdinalTypeInfo(TTypeKind kind, const char* name, TOrdType ord, int64_t min,
                              int64_t max);
TTypeInfo MakeEnumTypeInfo(const char* name, const char* identifiers, PTypeInfo self);
TTypeInfo MakeEnumSubrangeTypeInfo(const char* name, PTypeInfo base, int64_t low, int64_t high);
TTypeInfo MakeSetTypeInfo(const char* name, PTypeInfo element);
TTypeInfo MakeFloatTypeInfo(const char* name, TFloatType type);
TTypeInfo MakeNamedTypeInfo(TTypeKind kind, const char* name);
TTypeInfo MakeClassTypeInfo(const char* name, TClass (*classFn)());
// Keeps a type record for as long as the platform library is loaded. The records of the
// inline functions below are one for the whole process, and the library that happened to make
// one first may be unloaded while the others still use it.
PTypeInfo KeepTypeInfo(TTypeInfo info);
// An enumeration's record, whose base type is itself.
PTypeInfo KeepEnumTypeInfo(const char* name, const char* identifiers);
} // namespace kvr_detail

// ---- Built-in types. Distinct named types of one C++ representation have distinct records.
template <class Tag, class Rep> struct TBoolOf {
    Rep Value = 0;
    constexpr TBoolOf() = default;
    constexpr TBoolOf(bool b) : Value(b ? Rep(-1) : Rep(0)) {}
    constexpr explicit operator bool() const { return Value != 0; }
    constexpr bool operator==(const TBoolOf&) const = default;
};
struct ByteBoolTag {};
struct WordBoolTag {};
struct LongBoolTag {};
using ByteBool = TBoolOf<ByteBoolTag, int8_t>;
using WordBool = TBoolOf<WordBoolTag, int16_t>;
using LongBool = TBoolOf<LongBoolTag, int32_t>;

using Integer = int32_t;
using Cardinal = uint32_t;
using Word = uint16_t;
using Byte = uint8_t;
using SmallInt = int16_t;
using ShortInt = int8_t;
using Int64 = int64_t;

PTypeInfo KvrTypeInfo(int32_t*);  // Integer
PTypeInfo KvrTypeInfo(uint32_t*); // Cardinal
PTypeInfo KvrTypeInfo(uint16_t*); // Word
PTypeInfo KvrTypeInfo(uint8_t*);  // Byte
PTypeInfo KvrTypeInfo(int16_t*);  // SmallInt
PTypeInfo KvrTypeInfo(int8_t*);   // ShortInt
PTypeInfo KvrTypeInfo(int64_t*);  // Int64
PTypeInfo KvrTypeInfo(char*);     // Char
PTypeInfo KvrTypeInfo(bool*);     // Boolean
PTypeInfo KvrTypeInfo(ByteBool*);
PTypeInfo KvrTypeInfo(WordBool*);
PTypeInfo KvrTypeInfo(LongBool*);
PTypeInfo KvrTypeInfo(double*);      // Double
PTypeInfo KvrTypeInfo(float*);       // Single
PTypeInfo KvrTypeInfo(std::string*); // String
PTypeInfo TypeInfoString();          // "String", the long string type
PTypeInfo TypeInfoTCaption();        // "TCaption": a String to C++, its own type to the IDE
PTypeInfo TypeInfoExtended();        // "Extended"

// PTypeInfo of a C++ type, found through the KvrTypeInfo overload that declares the type.
template <class T> PTypeInfo TypeInfo() {
    return KvrTypeInfo(static_cast<T*>(nullptr));
}

// ---- Enumerations: `KVR_ENUM(TAlign, alNone, alTop, ...)` declares the enum (one byte), its
// identifiers and its type record.
#define KVR_ENUM(Name, ...)                                                                        \
    enum Name : uint8_t { __VA_ARGS__ };                                                           \
    constexpr int KvrEnumCount(Name*) {                                                            \
        return kvr_detail::CountIdentifiers(#__VA_ARGS__);                                         \
    }                                                                                              \
    constexpr int KvrEnumLow(Name*) {                                                              \
        return 0;                                                                                  \
    }                                                                                              \
    inline KVR_SHARED PTypeInfo KvrTypeInfo(Name*) {                                               \
        static const PTypeInfo info = kvr_detail::KeepEnumTypeInfo(#Name, #__VA_ARGS__);           \
        return info;                                                                               \
    }

// ---- Sub-ranges: a distinct one-byte type whose ordinals run from Low to High (Low may be above
// 0). Sets over a sub-range keep each element at the bit of its ordinal, so the ordinal form of
// a set of 1..16 has bits 1 to 16.
//
//   KVR_SUBRANGE(TMIDIChannel, 1, 16)              // tkInteger, MinValue 1, MaxValue 16
//   KVR_SET(TMIDIChannels, TMIDIChannel)           // written as [1, 16]
//   KVR_ENUM_SUBRANGE(TWorkDay, TDay, dMon, dFri)  // tkEnumeration over TDay's identifiers
//
// Values are made with a cast: `TMIDIChannels{TMIDIChannel(1), TMIDIChannel(16)}`.
#define KVR_SUBRANGE(Name, Low, High)                                                              \
    static_assert(0 <= (Low) && (Low) <= (High) && (High) <= 255, "a sub-range lies in 0..255");   \
    enum Name : uint8_t {};                                                                        \
    constexpr int KvrEnumCount(Name*) {                                                            \
        return (High) + 1;                                                                         \
    }                                                                                              \
    constexpr int KvrEnumLow(Name*) {                                                              \
        return (Low);                                                                              \
    }                                                                                              \
    inline KVR_SHARED PTypeInfo KvrTypeInfo(Name*) {                                               \
        static const PTypeInfo info = kvr_detail::KeepTypeInfo(                                    \
            kvr_detail::MakeOrdinalTypeInfo(tkInteger, #Name, otUByte, (Low), (High)));            \
        return info;                                                                               \
    }
#define KVR_ENUM_SUBRANGE(Name, Base, Low, High)                                                   \
    static_assert(Low <= High, "a sub-range runs from its lower bound up");                        \
    enum Name : uint8_t {};                                                                        \
    constexpr int KvrEnumCount(Name*) {                                                            \
        return static_cast<int>(High) + 1;                                                         \
    }                                                                                              \
    constexpr int KvrEnumLow(Name*) {                                                              \
        return static_cast<int>(Low);                                                              \
    }                                                                                              \
    inline KVR_SHARED PTypeInfo KvrTypeInfo(Name*) {                                               \
        static const PTypeInfo info = kvr_detail::KeepTypeInfo(                                    \
            kvr_detail::MakeEnumSubrangeTypeInfo(#Name, TypeInfo<Base>(), Low, High));             \
        return info;                                                                               \
    }

// ---- Sets of up to 256 elements over a KVR_ENUM enumeration or a sub-range. The ordinal form of a
// set of at most 32 elements is its bit mask.
using TSetBits = std::bitset<256>;

template <class E> class TSet {
public:
    static constexpr int Count = KvrEnumCount(static_cast<E*>(nullptr)); // ordinals 0..Count-1
    static constexpr int Low = KvrEnumLow(static_cast<E*>(nullptr));     // the lowest element
    static_assert(Count <= 256, "a set holds at most 256 elements");

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements)
            Include(e);
    }
    static TSet FromOrd(uint32_t mask) {
        TSet s;
        for (int i = Low; i < Count && i < 32; ++i)
            if (mask & (1u << i)) s.Include(static_cast<E>(i));
        return s;
    }
    static TSet FromBits(const TSetBits& bits) {
        TSet s;
        for (int i = Low; i < Count; ++i)
            if (bits[static_cast<size_t>(i)]) s.Include(static_cast<E>(i));
        return s;
    }
    uint32_t ToOrd() const {
        uint32_t mask = 0;
        for (int i = Low; i < Count && i < 32; ++i)
            if (Contains(static_cast<E>(i))) mask |= 1u << i;
        return mask;
    }
    TSetBits ToBits() const {
        TSetBits bits;
        for (int i = Low; i < Count; ++i)
            if (Contains(static_cast<E>(i))) bits.set(static_cast<size_t>(i));
        return bits;
    }
    // A value outside the element type's range (made by a cast) is never a member.
    static constexpr bool InRange(E e) {
        return static_cast<int>(e) >= Low && static_cast<int>(e) < Count;
    }
    constexpr bool Contains(E e) const {
        if (!InRange(e)) return false;
        unsigned i = static_cast<unsigned>(e);
        return (FBytes[i / 8] >> (i % 8)) & 1;
    }
    constexpr TSet& Include(E e) {
        if (!InRange(e)) return *this;
        unsigned i = static_cast<unsigned>(e);
        FBytes[i / 8] = static_cast<uint8_t>(FBytes[i / 8] | (1u << (i % 8)));
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        if (!InRange(e)) return *this;
        unsigned i = static_cast<unsigned>(e);
        FBytes[i / 8] = static_cast<uint8_t>(FBytes[i / 8] & ~(1u << (i % 8)));
        return *this;
    }
    constexpr bool Empty() const {
        for (uint8_t b : FBytes)
            if (b) return false;
        return true;
    }
    friend constexpr TSet operator+(TSet a, const TSet& b) {
        for (size_t i = 0; i < a.FBytes.size(); ++i)
            a.FBytes[i] |= b.FBytes[i];
        return a;
    }
    friend constexpr TSet operator-(TSet a, const TSet& b) {
        for (size_t i = 0; i < a.FBytes.size(); ++i)
            a.FBytes[i] &= static_cast<uint8_t>(~b.FBytes[i]);
        return a;
    }
    friend constexpr TSet operator*(TSet a, const TSet& b) {
        for (size_t i = 0; i < a.FBytes.size(); ++i)
            a.FBytes[i] &= b.FBytes[i];
        return a;
    }
    constexpr bool operator==(const TSet&) const = default;

private:
    std::array<uint8_t, (Count + 7) / 8> FBytes{};
};

// `KVR_SET(TFontStyles, TFontStyle)` declares the set type and its type record.
#define KVR_SET(Name, Element)                                                                     \
    using Name = TSet<Element>;                                                                    \
    inline KVR_SHARED PTypeInfo KvrTypeInfo(Name*) {                                               \
        static const PTypeInfo info =                                                              \
            kvr_detail::KeepTypeInfo(kvr_detail::MakeSetTypeInfo(#Name, TypeInfo<Element>()));     \
        return info;                                                                               \
    }

// ---- Events: method pointers that form files bind by name. `Code` is a thunk taking the
// object (`Data`) first; `Closure` serves code that hands in a function instead.
struct TMethod {
    void* Code = nullptr;
    TObject* Data = nullptr;
    bool operator==(const TMethod&) const = default;
};

namespace kvr_detail {
// Handlers named in a form the designer reads have no code at design time: each gets a
// distinct address of this block as its code, and events so bound do nothing when fired.
constexpr size_t kDesignTimeCodeCount = 4096;
extern const char DesignTimeCode[kDesignTimeCodeCount];
inline bool IsDesignTimeCode(const void* code) {
    auto p = static_cast<const char*>(code);
    return p >= DesignTimeCode && p < DesignTimeCode + kDesignTimeCodeCount;
}
} // namespace kvr_detail

// A control has some twenty events and nearly all stay empty, so an event is two pointers: a
// method (code and object), or, with no code, the box of a closure, counted and shared by the
// copies of the event.
template <class... A> struct TEvent {
    void* Code = nullptr;
    TObject* Data = nullptr;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent(F&& f) {
        std::function<void(A...)> closure(std::forward<F>(f));
        if (closure) Data = reinterpret_cast<TObject*>(new TBox{1, std::move(closure)});
    }
    // A method without code does nothing: it is kept as no handler at all.
    TEvent(const TMethod& m) : Code(m.Code), Data(m.Code ? m.Data : nullptr) {}
    TEvent(const TEvent& other) : Code(other.Code), Data(other.Data) {
        if (TBox* box = Box()) ++box->Uses;
    }
    TEvent(TEvent&& other) noexcept : Code(other.Code), Data(other.Data) {
        other.Code = nullptr;
        other.Data = nullptr;
    }
    TEvent& operator=(TEvent other) noexcept {
        std::swap(Code, other.Code);
        std::swap(Data, other.Data);
        return *this;
    }
    ~TEvent() {
        if (TBox* box = Box(); box && --box->Uses == 0) delete box;
    }

    explicit operator bool() const { return Code != nullptr || Data != nullptr; }
    // The method; none for a closure.
    TMethod Method() const { return Code ? TMethod{Code, Data} : TMethod{}; }
    void operator()(A... args) const {
        if (Code && kvr_detail::IsDesignTimeCode(Code))
            return;
        else if (Code)
            reinterpret_cast<void (*)(TObject*, A...)>(Code)(Data, std::forward<A>(args)...);
        else if (Box()) {
            // The closure may free what holds this event, and with it the box: a copy holds
            // it until the closure returns.
            const TEvent hold(*this);
            hold.Box()->Closure(std::forward<A>(args)...);
        }
    }

private:
    struct TBox {
        std::atomic<int> Uses;
        std::function<void(A...)> Closure;
    };
    TBox* Box() const { return Code ? nullptr : reinterpret_cast<TBox*>(Data); }
};

// `KVR_EVENT(TNotifyEvent, TObject*)` declares an event type (a distinct type per name) and
// its type record.
#define KVR_EVENT(Name, ...)                                                                       \
    struct Name : TEvent<__VA_ARGS__> {                                                            \
        using TEvent<__VA_ARGS__>::TEvent;                                                         \
        Name() = default;                                                                          \
    };                                                                                             \
    inline KVR_SHARED PTypeInfo KvrTypeInfo(Name*) {                                               \
        static const PTypeInfo info =                                                              \
            kvr_detail::KeepTypeInfo(kvr_detail::MakeNamedTypeInfo(tkMethod, #Name));              \
        return info;                                                                               \
    }

KVR_EVENT(TNotifyEvent, TObject*)

// The tkClass record of a class, for a published property of that class.
template <class C> KVR_SHARED PTypeInfo ClassTypeInfo() {
    static const PTypeInfo info =
        kvr_detail::KeepTypeInfo(kvr_detail::MakeClassTypeInfo(C::KvrClassName, &C::StaticClass));
    return info;
}
template <class C> PTypeInfo kvr_detail::ClassTypeRecord() {
    return ClassTypeInfo<C>();
}

// ---- Published properties.
struct TPropInfo {
    std::string Name;
    PTypeInfo PropType = nullptr;
    // Accessors by kind; only those of the property's kind are set. Ordinal access covers
    // integers, chars, enumerations, booleans, sets of at most 32 elements and objects
    // (as the object's address).
    int64_t (*GetOrd)(const TObject*) = nullptr;
    void (*SetOrd)(TObject*, int64_t) = nullptr;
    std::string (*GetStr)(const TObject*) = nullptr;
    void (*SetStr)(TObject*, const std::string&) = nullptr;
    double (*GetFloat)(const TObject*) = nullptr;
    void (*SetFloat)(TObject*, double) = nullptr;
    TObject* (*GetObj)(const TObject*) = nullptr;
    void (*SetObj)(TObject*, TObject*) = nullptr;
    TMethod (*GetMethod)(const TObject*) = nullptr;
    void (*SetMethod)(TObject*, const TMethod&) = nullptr;
    TSetBits (*GetSet)(const TObject*) = nullptr;
    void (*SetSet)(TObject*, const TSetBits&) = nullptr;
    // Writing: an ordinal equal to the default is not stored; `StoredFn` false, or `NotStored`,
    // keeps the property out of form files.
    bool HasDefault = false;
    int64_t Default = 0;
    bool NotStored = false;
    bool (*StoredFn)(const TObject*) = nullptr;
    // A collection written as "<>" when it holds nothing (by default an empty one is left out).
    bool WriteEmpty = false;

    bool Writable() const { return SetOrd || SetStr || SetFloat || SetObj || SetMethod || SetSet; }
    bool IsStored(const TObject* instance) const {
        return !NotStored && (!StoredFn || StoredFn(instance));
    }
    TPropInfo& WithDefault(int64_t value) {
        HasDefault = true;
        Default = value;
        return *this;
    }
    template <class E> TPropInfo& WithDefault(TSet<E> value) { return WithDefault(value.ToOrd()); }
    TPropInfo& Stored(bool stored) {
        NotStored = !stored;
        return *this;
    }
    TPropInfo& Stored(bool (*fn)(const TObject*)) {
        StoredFn = fn;
        return *this;
    }
    TPropInfo& WritesEmpty() {
        WriteEmpty = true;
        return *this;
    }
    TPropInfo& WithType(PTypeInfo type) {
        PropType = type;
        return *this;
    }
};

// The published property of an instance's class or its ancestors, nullptr when none.
const TPropInfo* GetPropInfo(const TObject* instance, const std::string& name);
const TPropInfo* GetPropInfo(TClass klass, const std::string& name);
std::vector<const TPropInfo*> GetPropInfos(TClass klass);
TTypeKind PropType(const TPropInfo* prop);

// Typed access; EPropertyError for a kind the property does not have or a read-only property.
int64_t GetOrdProp(const TObject* instance, const TPropInfo* prop);
void SetOrdProp(TObject* instance, const TPropInfo* prop, int64_t value);
std::string GetStrProp(const TObject* instance, const TPropInfo* prop);
void SetStrProp(TObject* instance, const TPropInfo* prop, const std::string& value);
double GetFloatProp(const TObject* instance, const TPropInfo* prop);
void SetFloatProp(TObject* instance, const TPropInfo* prop, double value);
TObject* GetObjectProp(const TObject* instance, const TPropInfo* prop);
void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value);
TMethod GetMethodProp(const TObject* instance, const TPropInfo* prop);
void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value);
TSetBits GetSetProp(const TObject* instance, const TPropInfo* prop);
void SetSetProp(TObject* instance, const TPropInfo* prop, const TSetBits& value);
// By name: EPropertyError naming the class and property when there is no such property.
int64_t GetOrdProp(const TObject* instance, const std::string& name);
void SetOrdProp(TObject* instance, const std::string& name, int64_t value);
std::string GetStrProp(const TObject* instance, const std::string& name);
void SetStrProp(TObject* instance, const std::string& name, const std::string& value);
TObject* GetObjectProp(const TObject* instance, const std::string& name);
// A set's text as the platform writes it: "[fsBold,fsItalic]".
std::string SetToString(PTypeInfo setType, const TSetBits& bits, bool brackets = true);
TSetBits StringToSet(PTypeInfo setType, const std::string& text); // EPropertyError on unknown names

#include "rtti/TypInfoProp.h"

#pragma GCC visibility pop
