// Which registered editor serves a property, and which serves a component: the two rules of
// the host.
//
// Property editors.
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
//
// Component editors.
// A registration (component class, editor class) applies to a component when the component's
// class is that class or descends from it. Among those that apply:
//   1. the most derived registered class (the fewest steps up from the component's class);
//   2. the later registration on a tie.
// Nothing applies: nullptr, and TDefaultEditor serves.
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

// The rule installed for one scope, removed when the scope is left (also by an exception or a
// failed test assertion).
class TEditorRuleScope {
public:
    template <class Records> explicit TEditorRuleScope(const Records& records) {
        InstallEditorRule(records);
    }
    ~TEditorRuleScope() { RemoveEditorRule(); }
    TEditorRuleScope(const TEditorRuleScope&) = delete;
    TEditorRuleScope& operator=(const TEditorRuleScope&) = delete;
};

// A component editor registration. The host's table keeps them among its other records;
// IsComponentEditorRecord tells them apart (Registrations.h has it for the host's records).
struct TComponentEditorRecord {
    TClass ComponentClass = nullptr;
    TComponentEditorClass EditorClass = nullptr;
};
inline bool IsComponentEditorRecord(const TComponentEditorRecord&) {
    return true;
}

namespace kvr_detail {
// Steps from klass up to ancestor, -1 when klass does not descend from it (or either is nil).
int ClassDistance(TClass klass, TClass ancestor);
} // namespace kvr_detail

// The component rule over any sequence of records with ComponentClass and EditorClass for
// which IsComponentEditorRecord(record) says whether it is a component editor registration.
template <class Records>
TComponentEditorClass FindComponentEditorClass(const Records& records, TClass componentClass) {
    TComponentEditorClass best = nullptr;
    int bestDistance = 0;
    for (const auto& r : records) {
        if (!IsComponentEditorRecord(r) || !r.EditorClass) continue;
        int d = kvr_detail::ClassDistance(componentClass, r.ComponentClass);
        if (d < 0) continue;
        // Later registrations win ties.
        if (!best || d <= bestDistance) {
            best = r.EditorClass;
            bestDistance = d;
        }
    }
    return best;
}
