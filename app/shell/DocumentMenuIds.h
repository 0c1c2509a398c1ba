#pragma once
// The command numbers of the document's menu and toolbar commands.

namespace DocumentMenuIds {

// Edit.
constexpr unsigned editCut = 57635;
constexpr unsigned editDelete = 32772;
constexpr unsigned selectAll = 57642;
constexpr unsigned unselectAll = 32787;
// View.
constexpr unsigned color = 32821;
constexpr unsigned resetRotation = 32814;
constexpr unsigned displayAll = 32929;
constexpr unsigned showAll = 32985;
constexpr unsigned show = 32983;
constexpr unsigned hide = 32984;
constexpr unsigned showOnly = 33034;
// Select and Visibility.
constexpr unsigned selectParent = 32829;
constexpr unsigned selectInvert = 32922;
constexpr unsigned visibilityParent = 32927;
constexpr unsigned visibilityInvert = 32924;
// Tools.
constexpr unsigned hydrogensAdd = 32901;
constexpr unsigned hydrogensRemove = 32902;
constexpr unsigned hydrogensShow = 33071;
constexpr unsigned hydrogensHide = 33036;
constexpr unsigned hydrogensAddPolar = 33072;
constexpr unsigned labelsRemove = 32795;
constexpr unsigned measure = 33051;
constexpr unsigned monitorDistance = 32777;
constexpr unsigned monitorAngle = 32778;
constexpr unsigned monitorTorsion = 32779;
constexpr unsigned monitorChirality = 32893;
constexpr unsigned monitorHBond = 32871;
constexpr unsigned monitorBump = 32951;
constexpr unsigned monitorsRemove = 32794;
constexpr unsigned surfaceAdd = 32899;
constexpr unsigned surfaceRemove = 32900;
// Tethers and alignment.
constexpr unsigned showHideTethers = 33054;
constexpr unsigned toggleTetherLines = 33056;
constexpr unsigned createTether = 33043;
constexpr unsigned align = 33040;
// Window.
constexpr unsigned tileMolecules = 33061;
// Pharmacophore features; Point has a menu item and a toolbar button.
constexpr unsigned featureAcceptor = 32956;
constexpr unsigned featureAngle = 32955;
constexpr unsigned featureLocation = 32979;
constexpr unsigned featureDihedral = 32958;
constexpr unsigned featureDistance = 32959;
constexpr unsigned featureDonor = 32960;
constexpr unsigned featureExclusion = 33039;
constexpr unsigned featureLine = 32954;
constexpr unsigned featurePoint = 32962;
constexpr unsigned featurePointToolbar = 32980;
constexpr unsigned featureCentroid = 32957;
constexpr unsigned featureNormal = 32963;
constexpr unsigned featureRingAromatic = 33037;
constexpr unsigned featurePlane = 32964;
constexpr unsigned featurePointOffset = 32965;
constexpr unsigned featureQueryAtom = 32968;
constexpr unsigned featureQueryBond = 32969;
constexpr unsigned featureShape = 32967;
constexpr unsigned featuresAdd = 32888;
// Modify: elements C, H, O, N, S, P, F, Cl, then the element table.
constexpr unsigned firstElement = 32862;
constexpr unsigned elementTable = 32870;
// Charge +1, 0, -1; hybridization sp3, sp2, sp.
constexpr unsigned firstCharge = 32876;
constexpr unsigned firstHybridization = 32916;
constexpr unsigned bondSingle = 32880;
constexpr unsigned bondDouble = 32881;
constexpr unsigned bondTriple = 32882;
constexpr unsigned bondPartialDouble = 32884;
constexpr unsigned insertAtom = 32897;
constexpr unsigned contractBond = 32898;
// Stereochemistry S, R, Relative, Unknown.
constexpr unsigned firstStereo = 32988;
constexpr unsigned invertCenter = 32852;
constexpr unsigned fuse = 33031;
constexpr unsigned cleanStructure = 32859;
constexpr unsigned markerRGroup = 32885;
constexpr unsigned markerHead = 32886;
constexpr unsigned markerTail = 32887;
// Markers and features.
constexpr unsigned featuresRemove = 32935;
constexpr unsigned markersRemove = 32936;
// Bond > Aromatic, which no command serves.
constexpr unsigned bondAromatic = 32883;

// The items that open a dialog on the document.
constexpr unsigned pasteFromLocation = 33076;
constexpr unsigned selectFilter = 32796;
constexpr unsigned group = 32944;
constexpr unsigned properties = 32804;
constexpr unsigned displayStyle = 32792;
constexpr unsigned displayFilter = 32928;
constexpr unsigned labelsAdd = 32793;
constexpr unsigned crystalBuilder = 32932;
constexpr unsigned elementProperties = 32809;

} // namespace DocumentMenuIds
