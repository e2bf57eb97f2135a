/*
 * Builds the type records and keeps them at fixed addresses, turns ordinals and sets into text and
 * back, and reads and writes published properties through the accessor pointers of a TPropInfo. A
 * call by property name goes through Require to the class's property index, then on to the
 * overload taking a TPropInfo, which calls the accessor or throws EPropertyError. Records refer to
 * each other by pointer (BaseType, CompType), so a record must stay where it is once its address
 * has been given out. Enumeration names live only in the base enumeration's record, which the text
 * functions reach through BaseType.
 */
#include "rtti/TypInfo.h"

#include <deque>
#include <mutex>

// The extern declaration in the header gives this array external linkage; a namespace-scope const
// would otherwise be local to this file.
const char* const BooleanIdents[2] = {"False", "True"};

// Looks through BaseType, so a sub-range is judged by the names of the enumeration it narrows. The
// match is exact in case and needs just these two names; a type without names gives false. `type`
// must not be null.
bool kvr_detail::IsBooleanType(PTypeInfo type) {
    const TTypeData& data = type->Data.BaseType ? type->Data.BaseType->Data : type->Data;
    return data.NameList.size() == 2 && data.NameList[0] == "False" && data.NameList[1] == "True";
}

namespace kvr_detail {

TTypeInfo MakeOrdinalTypeInfo(TTypeKind kind, const char* name, TOrdType ord, int64_t min,
                              int64_t max) {
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    info.Data.OrdType = ord;
    info.Data.MinValue = min;
    info.Data.MaxValue = max;
    return info;
}

// Splits the identifier text at its commas; an identifier's place in the list is its ordinal, so
// "alNone, alTop" gives names 0 and 1 and MaxValue 1. `self` is only stored, never read, so it may
// point to a record that is still being built.
TTypeInfo MakeEnumTypeInfo(const char* name, const char* identifiers, PTypeInfo self) {
    TTypeInfo info;
    info.Kind = tkEnumeration;
    info.Name = name;
    // The identifiers as the preprocessor spelled them: "alNone, alTop, alBottom".
    const std::string_view all = identifiers;
    // Without the cast, bytes above 127 would be negative where char is signed, and would be
    // stripped as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    info.Data.NameList.reserve(static_cast<size_t>(CountIdentifiers(identifiers)));
    for (size_t start = 0;;) {
        // For "alNone, alTop" the first comma is at 6, so the first part is characters 0 to 5 and
        // the next starts at 7, its leading space stripped below. After the last comma, npos as
        // the length takes the rest of the text.
        const size_t comma = all.find(',', start);
        std::string_view part =
            all.substr(start, comma == std::string_view::npos ? comma : comma - start);
        while (!part.empty() && blank(part.front()))
            part.remove_prefix(1);
        while (!part.empty() && blank(part.back()))
            part.remove_suffix(1);
        info.Data.NameList.emplace_back(part);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // One byte, as KVR_ENUM declares its enums over uint8_t; MakeBooleanLike overrides this for
    // the wider booleans.
    info.Data.OrdType = otUByte;
    info.Data.MinValue = 0;
    info.Data.MaxValue = static_cast<int64_t>(info.Data.NameList.size()) - 1;
    info.Data.BaseType = self;
    return info;
}

// Takes over the record and returns its lasting address. The lock is needed because the statics of
// different types may be initialised on several threads at once.
PTypeInfo KeepTypeInfo(TTypeInfo info) {
    // Never destroyed: records are used while the program's static objects go.
    static auto* const lock = new std::mutex;
    // A deque leaves its elements in place when it grows at the end; a vector would move them and
    // break the pointers already handed out.
    static auto* const kept = new std::deque<TTypeInfo>;
    std::lock_guard<std::mutex> hold(*lock);
    return &kept->emplace_back(std::move(info));
}

// The record's address must be known before its BaseType can name it, so an empty record is stored
// first and then filled in place. Filling it outside the lock is fine, as no other caller has the
// pointer until this returns.
PTypeInfo KeepEnumTypeInfo(const char* name, const char* identifiers) {
    auto* record = const_cast<TTypeInfo*>(KeepTypeInfo(TTypeInfo{}));
    *record = MakeEnumTypeInfo(name, identifiers, record);
    return record;
}

// NameList stays empty: the bounds are ordinals of `base`, and names are looked up there. With no
// base the storage falls back to one unsigned byte.
TTypeInfo MakeEnumSubrangeTypeInfo(const char* name, PTypeInfo base, int64_t low, int64_t high) {
    TTypeInfo info;
    info.Kind = tkEnumeration;
    info.Name = name;
    info.Data.OrdType = base ? base->Data.OrdType : otUByte;
    info.Data.MinValue = low;
    info.Data.MaxValue = high;
    info.Data.BaseType = base;
    return info;
}

TTypeInfo MakeSetTypeInfo(const char* name, PTypeInfo element) {
    TTypeInfo info;
    info.Kind = tkSet;
    info.Name = name;
    info.Data.CompType = element;
    // The size follows the highest ordinal, not the number of elements, since each element sits at
    // the bit of its ordinal: a set over 1..16 counts 17 and so gets otULong, while one over 0..7
    // counts 8 and fits otUByte.
    int64_t count = element ? element->Data.MaxValue + 1 : 0;
    info.Data.OrdType = count <= 8 ? otUByte : count <= 16 ? otUWord : otULong;
    return info;
}

TTypeInfo MakeFloatTypeInfo(const char* name, TFloatType type) {
    TTypeInfo info;
    info.Kind = tkFloat;
    info.Name = name;
    info.Data.FloatType = type;
    return info;
}

TTypeInfo MakeNamedTypeInfo(TTypeKind kind, const char* name) {
    TTypeInfo info;
    info.Kind = kind;
    info.Name = name;
    return info;
}

// `classFn` is stored, not called. TObject::StaticClass asks for this record while initialising
// its own static, so a call here would re-enter that initialisation.
TTypeInfo MakeClassTypeInfo(const char* name, TClass (*classFn)()) {
    TTypeInfo info;
    info.Kind = tkClass;
    if (name) info.Name = name;
    info.Data.ClassTypeFn = classFn;
    return info;
}

} // namespace kvr_detail

using namespace kvr_detail;

#define KVR_ORDINAL_INFO(Type, Kind, Name, Ord, Min, Max)                                          \
    PTypeInfo KvrTypeInfo(Type*) {                                                                 \
        static const TTypeInfo info = MakeOrdinalTypeInfo(Kind, Name, Ord, Min, Max);              \
        return &info;                                                                              \
    }

// Int64 carries otSLong because TOrdType has nothing wider; its Kind tells it apart from Integer.
KVR_ORDINAL_INFO(int32_t, tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX)
KVR_ORDINAL_INFO(uint32_t, tkInteger, "Cardinal", otULong, 0, UINT32_MAX)
KVR_ORDINAL_INFO(uint16_t, tkInteger, "Word", otUWord, 0, UINT16_MAX)
KVR_ORDINAL_INFO(uint8_t, tkInteger, "Byte", otUByte, 0, UINT8_MAX)
KVR_ORDINAL_INFO(int16_t, tkInteger, "SmallInt", otSWord, INT16_MIN, INT16_MAX)
KVR_ORDINAL_INFO(int8_t, tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX)
KVR_ORDINAL_INFO(int64_t, tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX)
KVR_ORDINAL_INFO(char, tkChar, "Char", otUByte, 0, 255)

static TTypeInfo MakeBooleanLike(const char* name, TOrdType ord, PTypeInfo self) {
    // Only the storage type changes: the bounds stay 0 to 1 and the names False and True, even for
    // the signed types, where TBoolOf holds true as -1.
    TTypeInfo info = MakeEnumTypeInfo(name, "False, True", self);
    info.Data.OrdType = ord;
    return info;
}

PTypeInfo KvrTypeInfo(bool*) {
    // Taking the address of `info` inside its own initialiser is allowed, as the builder only
    // stores it; the record becomes its own base type, like other enumerations.
    static const TTypeInfo info = MakeBooleanLike("Boolean", otUByte, &info);
    return &info;
}
PTypeInfo KvrTypeInfo(ByteBool*) {
    static const TTypeInfo info = MakeBooleanLike("ByteBool", otSByte, &info);
    return &info;
}
PTypeInfo KvrTypeInfo(WordBool*) {
    static const TTypeInfo info = MakeBooleanLike("WordBool", otSWord, &info);
    return &info;
}
PTypeInfo KvrTypeInfo(LongBool*) {
    static const TTypeInfo info = MakeBooleanLike("LongBool", otSLong, &info);
    return &info;
}
PTypeInfo KvrTypeInfo(double*) {
    static const TTypeInfo info = MakeFloatTypeInfo("Double", ftDouble);
    return &info;
}
PTypeInfo KvrTypeInfo(float*) {
    static const TTypeInfo info = MakeFloatTypeInfo("Single", ftSingle);
    return &info;
}
PTypeInfo TypeInfoExtended() {
    static const TTypeInfo info = MakeFloatTypeInfo("Extended", ftExtended);
    return &info;
}
PTypeInfo TypeInfoString() {
    static const TTypeInfo info = MakeNamedTypeInfo(tkLString, "String");
    return &info;
}
PTypeInfo KvrTypeInfo(std::string*) {
    return TypeInfoString();
}
// The std::string overload gives the "String" record, so this one has to be named explicitly, for
// instance through TPropInfo::WithType.
PTypeInfo TypeInfoTCaption() {
    static const TTypeInfo info = MakeNamedTypeInfo(tkLString, "TCaption");
    return &info;
}

const TTypeData* GetTypeData(PTypeInfo typeInfo) {
    return typeInfo ? &typeInfo->Data : nullptr;
}

// A sub-range keeps its own bounds; its identifiers are those of the enumeration it narrows.
static bool InOrdinalRange(PTypeInfo typeInfo, int64_t value) {
    return value >= typeInfo->Data.MinValue && value <= typeInfo->Data.MaxValue;
}

// Integers, chars and Int64 give their decimal text with no range check; other kinds give a name
// or "".
std::string GetEnumName(PTypeInfo typeInfo, int value) {
    if (!typeInfo) return {};
    if (typeInfo->Kind == tkInteger || typeInfo->Kind == tkChar || typeInfo->Kind == tkInt64)
        return IntToStr(value);
    const TTypeData& data =
        typeInfo->Data.BaseType ? typeInfo->Data.BaseType->Data : typeInfo->Data;
    // This check guards the index into the base's names, the next applies the type's own bounds.
    // In a sub-range 1..5 of seven names, 0 has a name in the base but still gives "".
    if (value < 0 || static_cast<size_t>(value) >= data.NameList.size()) return {};
    if (!InOrdinalRange(typeInfo, value)) return {};
    return data.NameList[static_cast<size_t>(value)];
}

// Names are compared as given, without trimming; StringToSet trims them first. Over an integer
// sub-range 1..16, "16" gives 16, while "0" and "17" give -1.
int GetEnumValue(PTypeInfo typeInfo, const std::string& name) {
    if (!typeInfo) return -1;
    if (typeInfo->Kind == tkInteger) {
        // Ordinals as set elements: never negative, so -1 stays free to say "none".
        int32_t value = 0;
        if (!TryStrToInt(Trim(name), value) || value < 0 || !InOrdinalRange(typeInfo, value))
            return -1;
        return value;
    }
    const TTypeData& data =
        typeInfo->Data.BaseType ? typeInfo->Data.BaseType->Data : typeInfo->Data;
    for (size_t i = 0; i < data.NameList.size(); ++i)
        if (SameText(data.NameList[i], name))
            return InOrdinalRange(typeInfo, static_cast<int64_t>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

// The returned pointer refers to an entry in the class's own property table, so callers must not
// delete it.
const TPropInfo* GetPropInfo(TClass klass, const std::string& name) {
    return klass ? klass->FindProperty(name) : nullptr;
}
const TPropInfo* GetPropInfo(const TObject* instance, const std::string& name) {
    return instance ? GetPropInfo(instance->ClassType(), name) : nullptr;
}
std::vector<const TPropInfo*> GetPropInfos(TClass klass) {
    return klass ? klass->AllProperties() : std::vector<const TPropInfo*>{};
}
TTypeKind PropType(const TPropInfo* prop) {
    return prop && prop->PropType ? prop->PropType->Kind : tkUnknown;
}

// Accepts a null `prop` and prints "?" for its name. Being noreturn, it lets the getters below end
// without a return value.
[[noreturn]] static void Unsupported(const TPropInfo* prop, const char* what) {
    throw EPropertyError("Property " + (prop ? prop->Name : std::string("?")) + " has no " + what +
                         " access");
}

int64_t GetOrdProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetOrd) return prop->GetOrd(instance);
    // An object property reads as its address, 0 for nil. SetOrdProp has no matching fallback, so
    // objects are written through SetObjectProp.
    if (prop && prop->GetObj)
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(prop->GetObj(instance)));
    Unsupported(prop, "ordinal read");
}
void SetOrdProp(TObject* instance, const TPropInfo* prop, int64_t value) {
    if (prop && prop->SetOrd) return prop->SetOrd(instance, value);
    // A getter without a setter means read-only; with neither, the property is of another kind and
    // the message says so.
    if (prop && prop->GetOrd) throw EPropertyError("Property " + prop->Name + " is read-only");
    Unsupported(prop, "ordinal write");
}
std::string GetStrProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetStr) return prop->GetStr(instance);
    Unsupported(prop, "string read");
}
void SetStrProp(TObject* instance, const TPropInfo* prop, const std::string& value) {
    if (prop && prop->SetStr) return prop->SetStr(instance, value);
    if (prop && prop->GetStr) throw EPropertyError("Property " + prop->Name + " is read-only");
    Unsupported(prop, "string write");
}
double GetFloatProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetFloat) return prop->GetFloat(instance);
    Unsupported(prop, "float read");
}
// Float, method and set writes make no separate read-only case: a missing setter is reported as
// missing write access.
void SetFloatProp(TObject* instance, const TPropInfo* prop, double value) {
    if (prop && prop->SetFloat) return prop->SetFloat(instance, value);
    Unsupported(prop, "float write");
}
TObject* GetObjectProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetObj) return prop->GetObj(instance);
    Unsupported(prop, "object read");
}
void SetObjectProp(TObject* instance, const TPropInfo* prop, TObject* value) {
    if (prop && prop->SetObj) return prop->SetObj(instance, value);
    if (prop && prop->GetObj) throw EPropertyError("Property " + prop->Name + " is read-only");
    Unsupported(prop, "object write");
}
TMethod GetMethodProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetMethod) return prop->GetMethod(instance);
    Unsupported(prop, "method read");
}
void SetMethodProp(TObject* instance, const TPropInfo* prop, const TMethod& value) {
    if (prop && prop->SetMethod) return prop->SetMethod(instance, value);
    Unsupported(prop, "method write");
}
TSetBits GetSetProp(const TObject* instance, const TPropInfo* prop) {
    if (prop && prop->GetSet) return prop->GetSet(instance);
    Unsupported(prop, "set read");
}
void SetSetProp(TObject* instance, const TPropInfo* prop, const TSetBits& value) {
    if (prop && prop->SetSet) return prop->SetSet(instance, value);
    Unsupported(prop, "set write");
}

// A null instance finds no property and throws here, with "nil" as the class name, so the
// overloads by name never pass one to an accessor.
static const TPropInfo* Require(const TObject* instance, const std::string& name) {
    const TPropInfo* prop = GetPropInfo(instance, name);
    if (!prop)
        throw EPropertyError("Class " + (instance ? instance->ClassName() : std::string("nil")) +
                             " has no published property " + name);
    return prop;
}
int64_t GetOrdProp(const TObject* instance, const std::string& name) {
    return GetOrdProp(instance, Require(instance, name));
}
void SetOrdProp(TObject* instance, const std::string& name, int64_t value) {
    SetOrdProp(instance, Require(instance, name), value);
}
std::string GetStrProp(const TObject* instance, const std::string& name) {
    return GetStrProp(instance, Require(instance, name));
}
void SetStrProp(TObject* instance, const std::string& name, const std::string& value) {
    SetStrProp(instance, Require(instance, name), value);
}
TObject* GetObjectProp(const TObject* instance, const std::string& name) {
    return GetObjectProp(instance, Require(instance, name));
}

// Lists elements in ascending ordinal order and leaves out bits outside the element type's bounds.
// Bits 1 and 16 over an integer sub-range 1..16 give "[1,16]"; without an element type the list is
// empty.
std::string SetToString(PTypeInfo setType, const TSetBits& bits, bool brackets) {
    PTypeInfo element = setType ? setType->Data.CompType : nullptr;
    std::string out;
    if (element)
        for (int64_t i = element->Data.MinValue; i <= element->Data.MaxValue && i < 256; ++i)
            if (i >= 0 && bits[static_cast<size_t>(i)]) {
                if (!out.empty()) out += ',';
                out += GetEnumName(element, static_cast<int>(i));
            }
    return brackets ? "[" + out + "]" : out;
}

// Each bracket is optional, blanks around names and empty items are skipped, and a repeated name
// sets the same bit again. With no element type, "[]" still gives the empty set but a name throws.
TSetBits StringToSet(PTypeInfo setType, const std::string& text) {
    PTypeInfo element = setType ? setType->Data.CompType : nullptr;
    std::string body = Trim(text);
    if (!body.empty() && body.front() == '[') body.erase(0, 1);
    if (!body.empty() && body.back() == ']') body.pop_back();
    TSetBits bits;
    size_t start = 0;
    // `<=` lets `start` equal the length, as with empty text or after a trailing comma; substr
    // then gives an empty item and the loop ends.
    while (start <= body.size()) {
        size_t comma = body.find(',', start);
        std::string name = Trim(
            body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            int value = GetEnumValue(element, name);
            if (value < 0) throw EPropertyError("Invalid property element: " + name);
            bits.set(static_cast<size_t>(value));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return bits;
}

// Only the addresses in this block matter: IsDesignTimeCode tests whether a pointer falls inside
// it, and TEvent then returns without calling it.
const char kvr_detail::DesignTimeCode[kvr_detail::kDesignTimeCodeCount] = {};
