#pragma once
// The space group of a cell: its number in the space-group table, its three
// names, its setting (qualifier and choice) and its symmetry operators, in
// order (the identity first when loaded from the table). Loaded from the
// built-in table by number or symbol, or read back from a document with the
// operators that were stored.

#include "datamodel/objects/Base.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Cell;
class SymTableEntry;
class SymmetryOp;

class Symmetry : public Base {
    DECLARE_MODEL_CLASS(Symmetry)

public:
    enum SymNameType { ShortName = 0, LongName = 1, AltName = 2 };
    enum SymQualifier { Origin1 = 0, Origin2 = 1, AUnique = 2, BUnique = 3, CUnique = 4, Hexagonal = 5,
                        Rhombohedral = 6 };
    // 3 lists the space groups; any other value the plane groups.
    enum SymType { PlaneGroups = 2, SpaceGroups = 3 };
    // Stored only, whatever 32-bit value a file gives.
    enum LatticeType : int32_t { LatticeUnset = 0 };
    enum SymCenterType : int32_t { CenterUnset = 0 };

    // Table number 0, no names, qualifier Origin-1, choice 1, no operators.
    Symmetry();
    // Copies everything but the operators and the cell.
    Symmetry(const Symmetry& other);
    // Everything but the cell, the operators included.
    Symmetry& operator=(const Symmetry& other);
    ~Symmetry() override;

    virtual int GetTableNumber() const;
    virtual void SetName(const std::string& name);
    // The short symbol in upper case: "P21/C".
    virtual std::string GetName() const;
    virtual void SetLongName(const std::string& name);
    // The full symbol: "P121/C1".
    virtual std::string GetLongName() const;
    virtual void SetAltName(const std::string& name);
    // The Schoenflies symbol: "C2H-5".
    virtual std::string GetAltName() const;
    // Copies the three names into names[0..2].
    virtual void GetAllSymmetryNames(std::string* const names) const;
    virtual void SetLatticeType(LatticeType type);
    virtual LatticeType GetLatticeType() const;
    virtual void SetCenterType(SymCenterType type);
    virtual SymCenterType GetCenterType() const;
    // "B-Unique", or "B-Unique Choice: 2" with the choice.
    virtual std::string QualifierString(bool withChoice) const;
    virtual int GetNumSymmetryOps() const;
    // The dialogs' form: a group number or symbol, and a setting text as
    // GetSymmetryQualifiers writes it ("B-Unique Choice: 2"), a qualifier,
    // or nothing. Fails, changing nothing, for a group text that names no
    // group.
    virtual bool LoadSpaceGroup(const std::string& group, const std::string& setting);
    // The readers' form: a symbol as files write it, or a number; a symbol
    // that names no group loads P1.
    virtual bool LoadSpaceGroup(const char* const symbol, const char* const qualifier, int choice);
    // Numbers outside 1..230 load group 1.
    virtual bool LoadSpaceGroup(int number, const char* const qualifier, int choice);
    // Takes ownership.
    virtual void AddSymmetryOp(SymmetryOp* op);
    // Indices outside the list are ignored.
    virtual void RemoveSymmetryOp(int index);
    // Copies text and matrix of op into the operator at index; op stays the
    // caller's.
    virtual void ReplaceSymmetryOp(int index, SymmetryOp* op);
    // Does nothing.
    virtual void GetSymmetryOp(int index, SymmetryOp* op) const;
    // The operator at index, owned by the symmetry; null outside the list.
    virtual SymmetryOp* GetSymmetryOp(int index) const;
    virtual void Print(std::ostream& os) const;
    virtual std::string InfoText(bool unused) const;
    // One "%-3d %s \r\n" line per operator.
    virtual std::string OperatorText() const;

    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    SymQualifier GetQualifier() const { return m_qualifier; }
    int GetChoice() const { return m_choice; }
    bool IsChanged() const { return m_changed; }
    Cell* GetCell() const { return m_cell; }
    // The symbol with blanks as the International Tables print it
    // ("C 1 2 1"), from the table row of the loaded setting; "" before a load.
    std::string GetSpacedName() const;
    // Loads the setting's names, qualifier, choice and operators; false,
    // changing nothing, for an entry with no group or no operators.
    bool LoadTableEntry(SymTableEntry* entry);

    // 230 lines "%-4d %s" (number, short symbol of the default setting) for
    // SpaceGroups, else 17 lines "%-2d %s" of the plane groups. Returns the
    // count of lines added.
    static int GetSymmetryIndex(std::vector<std::string>& lines, SymType type);
    // The settings of the group that the text names by number or symbol, one
    // line "%s Choice: %d" each, from the setting found with no qualifier.
    // Returns the count; 0 for a text with no word.
    static int GetSymmetryQualifiers(const std::string& group, std::vector<std::string>& lines);

protected:
    void ClearSymmetryOps();
    void CopyStaticData(const Symmetry& other);
    void CopyOperatorData(const Symmetry& other);
    void SetQualifier(SymQualifier qualifier) { m_qualifier = qualifier; }

private:
    friend class Cell;

    void SetCell(Cell* cell) { m_cell = cell; }
    void EncodeQualifiers(const std::string& text);
    void SetSymmetryName(SymNameType type, const std::string& name);
    std::string GetSymmetryName(SymNameType type) const;
    void GetSymmetryName(SymNameType type, std::string& name) const;
    // Takes the entry's operator texts.
    void LoadOperators(SymTableEntry& entry);
    // Loading: the stored operators replace the list.
    void PostProcess(bool storing);

    int32_t m_tableNumber = 0;
    std::string m_names[3];
    LatticeType m_latticeType = LatticeUnset;
    SymCenterType m_centerType = CenterUnset;
    SymQualifier m_qualifier = Origin1;
    int32_t m_choice = 1;
    std::vector<SymmetryOp*> m_ops;
    bool m_changed = false;
    Cell* m_cell = nullptr;
    // Loading: the operators read, until the pass after the read takes them.
    std::vector<SymmetryOp*> m_storedOps;
};

} // namespace Orlun_MolecularDataModel
