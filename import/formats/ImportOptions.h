#pragma once
// The import options: what the post-processing of every import does, what the
// PDB reader reads and the display styles the import command gives. A plain
// value record; the one library-wide record behind the Importer statics is
// what the next import uses.

namespace Orlun_MolecularDataModel {

class ImportOptions {
public:
    ImportOptions() = default;
    ImportOptions(const ImportOptions& other) = default;
    ImportOptions& operator=(const ImportOptions& other) = default;
    virtual ~ImportOptions() = default;

    bool GetAddHydrogens() const { return m_addHydrogens; }
    void SetAddHydrogens(bool on) { m_addHydrogens = on; }
    bool GetConvert2DMoleculesTo3D() const { return m_convert2DMoleculesTo3D; }
    void SetConvert2DMoleculesTo3D(bool on) { m_convert2DMoleculesTo3D = on; }
    bool GetCreateAnimation() const { return m_createAnimation; }
    void SetCreateAnimation(bool on) { m_createAnimation = on; }
    bool GetDisplayUnitCell() const { return m_displayUnitCell; }
    void SetDisplayUnitCell(bool on) { m_displayUnitCell = on; }
    bool GetPerceiveAromaticity() const { return m_perceiveAromaticity; }
    void SetPerceiveAromaticity(bool on) { m_perceiveAromaticity = on; }
    bool GetReadSecondaryStructure() const { return m_readSecondaryStructure; }
    void SetReadSecondaryStructure(bool on) { m_readSecondaryStructure = on; }
    bool GetUseAtomChargesFromFile() const { return m_useAtomChargesFromFile; }
    void SetUseAtomChargesFromFile(bool on) { m_useAtomChargesFromFile = on; }
    // The numbers of the atom and chain display-style commands: atom style 1 is
    // lines, 0 off; chain style 0 is off.
    int GetAtomDisplayStyle() const { return m_atomDisplayStyle; }
    void SetAtomDisplayStyle(int style) { m_atomDisplayStyle = style; }
    int GetProteinDisplayStyle() const { return m_proteinDisplayStyle; }
    void SetProteinDisplayStyle(int style) { m_proteinDisplayStyle = style; }
    int GetDnaRnaDisplayStyle() const { return m_dnaRnaDisplayStyle; }
    void SetDnaRnaDisplayStyle(int style) { m_dnaRnaDisplayStyle = style; }

    // This record becomes a copy of the library-wide one.
    void SetupOptions();
    // The library-wide record becomes a copy of this one.
    void UpdateOptions() const;

private:
    bool m_addHydrogens = false;
    bool m_convert2DMoleculesTo3D = true;
    bool m_createAnimation = false;
    bool m_displayUnitCell = false;
    bool m_perceiveAromaticity = false;
    bool m_readSecondaryStructure = false;
    bool m_useAtomChargesFromFile = false;
    int m_atomDisplayStyle = 1;
    int m_proteinDisplayStyle = 0;
    int m_dnaRnaDisplayStyle = 0;
};

} // namespace Orlun_MolecularDataModel
