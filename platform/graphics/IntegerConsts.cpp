/*
 * Holds a registry from integer type records to pairs of converter functions, and the table
 * searches those converters can be built on. Registration fills the list and the Find functions
 * read it, matching records by address. The searches are linear and leave the output alone when
 * they fail.
 */
#include "IntegerConsts.h"

#include <vector>

namespace {
struct TIntConst {
    PTypeInfo Type;
    TIdentToInt IdentToIntFn;
    TIntToIdent IntToIdentFn;
};

// Built on first use, so static initialisers in other source files can register before this file's
// own statics are set up.
std::vector<TIntConst>& IntConsts() {
    static std::vector<TIntConst> list;
    return list;
}

// The pointer is good only until the next registration, which may move the vector's elements.
const TIntConst* Find(PTypeInfo type) {
    for (const TIntConst& c : IntConsts())
        if (c.Type == type) return &c;
    return nullptr;
}
} // namespace

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
    for (TIntConst& c : IntConsts())
        if (c.Type == IntegerType) {
            c.IdentToIntFn = IdentToIntFn;
            c.IntToIdentFn = IntToIdentFn;
            return;
        }
    IntConsts().push_back({IntegerType, IdentToIntFn, IntToIdentFn});
}

TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
    const TIntConst* c = Find(IntegerType);
    return c ? c->IdentToIntFn : nullptr;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
    const TIntConst* c = Find(IntegerType);
    return c ? c->IntToIdentFn : nullptr;
}

bool IdentToInt(const std::string& Ident, int32_t& Int, const TIdentMapEntry* Map, size_t Count) {
    for (size_t i = 0; i < Count; ++i)
        if (SameText(Ident, Map[i].Name)) {
            Int = Map[i].Value;
            return true;
        }
    return false;
}

bool IntToIdent(int32_t Int, std::string& Ident, const TIdentMapEntry* Map, size_t Count) {
    for (size_t i = 0; i < Count; ++i)
        if (Map[i].Value == Int) {
            Ident = Map[i].Name;
            return true;
        }
    return false;
}
