// Identifier tables for integer types: a TColor property is written "clBtnFace" and a
// TCursor property "crHandPoint" rather than as numbers. The form reader and writer and the
// Object Inspector look the converters up by the property's type record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "TypInfo.h"

using TIdentToInt = bool (*)(const std::string& Ident, int32_t& Int);
using TIntToIdent = bool (*)(int32_t Int, std::string& Ident);

struct TIdentMapEntry {
    int32_t Value;
    const char* Name;
};

// Registers the converters of an integer type; a second registration of the type replaces
// the first.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
// nullptr when the type has none.
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);

// Table helpers; identifiers compare case-insensitively.
bool IdentToInt(const std::string& Ident, int32_t& Int, const TIdentMapEntry* Map, size_t Count);
bool IntToIdent(int32_t Int, std::string& Ident, const TIdentMapEntry* Map, size_t Count);
