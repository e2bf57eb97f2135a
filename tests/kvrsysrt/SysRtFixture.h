// Shared by the kvrsysrt tests: the fixture trees and a scope that registers the pack's classes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Package.h"
#include "classes/Component.h"
#include "pKVRSysBase.h"

inline std::string FixtureRoot(const std::string& name) {
    return std::string(KVR_TEST_DATA) + "/machines/" + name;
}

// The pack's classes registered for streaming, as the package's initialization does (the host
// takes them away again when it unloads the package, so each test that streams registers them).
inline void RegisterPackClasses() {
    for (TClass klass : KVRSysComponentClasses())
        RegisterClass(klass);
}

// A component's rows as text, one line each: "Group | Name = Value".
inline std::string RowsText(const TKVRSysInfoGroups& groups) {
    std::string text;
    for (const TKVRSysInfoGroup& group : groups)
        for (const TKVRSysInfoRow& row : group.Rows)
            text += group.Name + " | " + row.Name + " =" +
                    (row.Value.empty() ? "" : " " + row.Value) + "\n";
    return text;
}

// The rows a fresh component of the class reads under the root.
inline std::string ReadRows(TClass klass, const std::string& root) {
    TKVRSysRootScope scope(root);
    TOwned<TObject> object(klass->NewInstance(nullptr));
    return RowsText(object->As<TKVRSysBaseComponent>()->GetInfo());
}
