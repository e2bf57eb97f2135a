// Which registered editor serves a property: the one rule of the host.
//
// A registration (property type, component class or none, property name or "", editor class)
// applies to a property when
//   - its type is the property's type, or both are class types and the property's class
//     descends from the registered class;
//   - it names no component class, or the component's class is that class or descends from it;
//   - it names no property, or the property's name (case-insensitive).
// Among the registrations that apply, the best is chosen by these keys, in this order:
//   1. exact type over inherited class type (and a nearer ancestor class over a farther one);
//   2. a named property over any name;
//   3. a component class over none, and the more derived one over a less derived one;
//   4. the later registration on a tie.
// Nothing applies: nullptr, and the platform's editor for the type kind serves.
#pragma once

#include <string>
#include <vector>

#include "designintf/PropEdits.h"

struct TEditorRegistrationRecord {
    PTypeInfo PropertyType = nullptr;
    TClass ComponentClass = nullptr; // nullptr: any class
    std::string PropertyName;        // "": any name
    TPropertyEditorClass EditorClass = nullptr;
};

namespace kvr_detail {
// Ranks one registration for a property; false when it does not apply. Lower keys win.
struct TEditorMatchRank {
    int TypeDistance = 0;
    int NameMiss = 0;  // 0 named, 1 any
    int ClassRank = 0; // steps from the component's class up to the registered one; large for none
    bool operator<(const TEditorMatchRank& o) const {
        if (TypeDistance != o.TypeDistance) return TypeDistance < o.TypeDistance;
        if (NameMiss != o.NameMiss) return NameMiss < o.NameMiss;
        return ClassRank < o.ClassRank;
    }
};
bool RankEditorRegistration(PTypeInfo regType, TClass regComponentClass, const std::string& regName,
                            PTypeInfo propType, TClass componentClass, const std::string& propName,
                            TEditorMatchRank& rank);
} // namespace kvr_detail

// The rule over any sequence of records with the four fields above (the host's registration
// table included: records without an editor class or a property type never apply).
template <class Records>
TPropertyEditorClass FindPropertyEditorClass(const Records& records, PTypeInfo propType,
                                             TClass componentClass, const std::string& propName) {
    TPropertyEditorClass best = nullptr;
    kvr_detail::TEditorMatchRank bestRank;
    for (const auto& r : records) {
        if (!r.EditorClass || !r.PropertyType) continue;
        kvr_detail::TEditorMatchRank rank;
        if (!kvr_detail::RankEditorRegistration(r.PropertyType, r.ComponentClass, r.PropertyName,
                                                propType, componentClass, propName, rank))
            continue;
        // Later registrations win ties, so only a strictly worse rank keeps the earlier one.
        if (!best || !(bestRank < rank)) {
            best = r.EditorClass;
            bestRank = rank;
        }
    }
    return best;
}

// Serves GetEditorClass (and with it the inspector) from the records, read at every lookup;
// the records must outlive the installation. RemoveEditorRule undoes it.
template <class Records> void InstallEditorRule(const Records& records) {
    SetPropertyEditorResolver(
        [&records](PTypeInfo type, TClass componentClass, const std::string& name) {
            return FindPropertyEditorClass(records, type, componentClass, name);
        });
}
inline void RemoveEditorRule() {
    SetPropertyEditorResolver(nullptr);
}
