#pragma once
// Test support: every menu item whose state the document's own rules give.

#include "app/shell/DocumentMenuIds.h"

namespace DocumentMenuItems {

namespace Ids = DocumentMenuIds;

// The items of the menus and toolbars that build commands.
inline constexpr unsigned commandItems[] = {
    Ids::editCut, Ids::editDelete, Ids::selectAll, Ids::unselectAll, Ids::color, Ids::resetRotation, Ids::displayAll,
    Ids::showAll, Ids::show, Ids::hide, Ids::showOnly, Ids::selectParent, Ids::selectInvert, Ids::visibilityParent,
    Ids::visibilityInvert, Ids::hydrogensAdd, Ids::hydrogensRemove, Ids::hydrogensShow, Ids::hydrogensHide,
    Ids::hydrogensAddPolar, Ids::labelsRemove, Ids::measure, Ids::monitorDistance, Ids::monitorAngle,
    Ids::monitorTorsion, Ids::monitorChirality, Ids::monitorHBond, Ids::monitorBump, Ids::monitorsRemove,
    Ids::surfaceAdd, Ids::surfaceRemove, Ids::showHideTethers, Ids::toggleTetherLines, Ids::createTether, Ids::align,
    Ids::tileMolecules, Ids::featureAcceptor, Ids::featureAngle, Ids::featureLocation, Ids::featureDihedral,
    Ids::featureDistance, Ids::featureDonor, Ids::featureExclusion, Ids::featureLine, Ids::featurePoint,
    Ids::featurePointToolbar, Ids::featureCentroid, Ids::featureNormal, Ids::featureRingAromatic, Ids::featurePlane,
    Ids::featurePointOffset, Ids::featureQueryAtom, Ids::featureQueryBond, Ids::featureShape, Ids::featuresAdd,
    Ids::firstElement, Ids::firstElement + 1, Ids::firstElement + 2, Ids::firstElement + 3, Ids::firstElement + 4,
    Ids::firstElement + 5, Ids::firstElement + 6, Ids::firstElement + 7, Ids::firstCharge, Ids::firstCharge + 1,
    Ids::firstCharge + 2, Ids::firstHybridization, Ids::firstHybridization + 1, Ids::firstHybridization + 2,
    Ids::bondSingle, Ids::bondDouble, Ids::bondTriple, Ids::bondPartialDouble, Ids::insertAtom, Ids::contractBond,
    Ids::firstStereo, Ids::firstStereo + 1, Ids::firstStereo + 2, Ids::firstStereo + 3, Ids::invertCenter, Ids::fuse,
    Ids::cleanStructure, Ids::markerRGroup, Ids::markerHead, Ids::markerTail, Ids::featuresRemove,
    Ids::markersRemove,
};

// The items that open a dialog on the document.
inline constexpr unsigned dialogItems[] = {
    Ids::pasteFromLocation, Ids::selectFilter, Ids::group,        Ids::properties,   Ids::displayStyle,
    Ids::displayFilter,     Ids::labelsAdd,    Ids::crystalBuilder, Ids::elementProperties, Ids::elementTable,
};

} // namespace DocumentMenuItems
