// The class frame of the bump, hydrogen-bond, chirality, structure and tuple
// monitors: names, types, factories and the colours of new monitors.

#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/RuntimeMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace Orlun_MolecularDataModel {
namespace {

TEST(CheckingMonitorClasses, NamesTypesFactoriesAndColours)
{
    // Each row pairs a class name, which always carries the XX prefix, with its common name. The
    // tuple monitor's common name is Tether.
    const struct {
        const char* className;
        const char* commonName;
        unsigned classType;
        Color color;
    } rows[] = {
        {"XXBumpMonitor", "BumpMonitor", BumpMonitor::classType, Color::Magenta()},
        {"XXHBondMonitor", "HBondMonitor", HBondMonitor::classType, Color::Green()},
        {"XXChiralityMonitor", "ChiralityMonitor", ChiralityMonitor::classType, Color::Green()},
        {"XXStructureMonitor", "StructureMonitor", StructureMonitor::classType, Color::Green()},
        {"XXTupleMonitor", "Tether", TupleMonitor::classType, Color(50, 255, 50, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        // The prototype is found by the prefixed name and must be a geometry monitor.
        const Base* prototype = Base::FindClassInstance(row.className);
        ASSERT_NE(prototype, nullptr);
        EXPECT_STREQ(prototype->GetClassName(), row.className);
        EXPECT_EQ(prototype->GetClassType(), row.classType);
        EXPECT_EQ(prototype->GetCommonName(), row.commonName);
        EXPECT_EQ(Base::GetCommonName(row.className), row.commonName);
        EXPECT_TRUE(prototype->IsA(GeometryMonitor::classType));
        // row.className + 2 skips the XX prefix, since the runtime map creates objects by the
        // shorter name.
        std::unique_ptr<CObject> made(RuntimeMap::CreateObject(row.className + 2));
        ASSERT_NE(made, nullptr);
        const auto* monitor = static_cast<const GeometryMonitor*>(made.get());
        EXPECT_EQ(monitor->GetClassType(), row.classType);
        // A new monitor is green, except the bump monitor, which is magenta, and the tuple
        // monitor, whose (50, 255, 50, 0) also has alpha zero. Every one starts with display style
        // 1.
        EXPECT_EQ(monitor->GetColor(), row.color);
        EXPECT_EQ(monitor->GetDisplayStyle(), 1);
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
