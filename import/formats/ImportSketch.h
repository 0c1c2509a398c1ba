#pragma once
// Binary sketch files: 2-D drawings as tagged records (a tag byte, a 16-bit
// size that counts its own two bytes, the payload). Levels of records hold
// objects (molecules, atoms, bonds, features) that the bond and feature
// records name by their index in the level. Atoms go in the plane z = 0;
// abbreviated groups are read as SubUnits and joined to their molecule after
// the whole file. The first record (tag 1 or 122) gives the byte order.

#include "import/formats/Importer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;
class Element;
class Molecule;
class Query;
class SubUnit;

class ImportSketch : public Importer {
public:
    ImportSketch();
    // The base part only: the copy starts with empty reading state.
    ImportSketch(const ImportSketch& other);
    ImportSketch& operator=(const ImportSketch&) = delete;

    Importer* Copy() const override { return new ImportSketch(*this); }
    bool IsFileType(const std::string& type) const override { return type == "skc"; }
    std::string GetFileType() const override { return "skc"; }
    std::string GetFilterString() const override { return "MDL Sketch (*.skc)|*.skc|"; }
    // A version record (tag 1, size 3 in either byte order, version 3 or 4)
    // or a configuration record (tag 122, size 3) first.
    bool Test(CArchive& ar) override;
    // Reads the records up to the end of the data or a tag 0; the bonds of
    // levels left open are made. Damage (a record cut short, a size below 2, a
    // number that is not finite) stops the reading at the record at fault,
    // offset N: what was built before it is kept, with the message "Sketch
    // file damaged at offset N: the objects before it were read.", or, when
    // nothing was, the read fails with "Sketch file not read properly (offset
    // N)." A file that builds nothing fails with "The sketch file holds no
    // objects." A failed read adds nothing to the target.
    bool Import(CArchive& ar, Object* target) override;

protected:
    // A bond record: first and second object index, bond code, stereo code.
    using BondRecord = std::array<int, 4>;

    // The next record into the payload; false at the end of the data, at a
    // tag 0 and at damage (which is recorded). With the push-back flag set,
    // the current record again from its start.
    bool ReadTag();
    // The size as the byte order reads it; a record with tag 1 or 122 decides
    // the order while it is undecided.
    unsigned short CheckSize(unsigned char tag, unsigned short size);
    // Payload values at the read position; 0 for a read past the payload.
    unsigned char GetByte();
    unsigned short GetWord();
    float GetFloat();

    void ProcessTag();
    // The records of a feature object up to the next tag 3 or 20 (pushed
    // back), then the feature built from the objects they name.
    void ReadFeature();
    // Passes over a configuration block up to and including the next tag 20.
    void ReadConfig();
    // A Query under the target, holding the current molecule, on first need.
    void CreateQuery();
    // Joins each abbreviated group to its molecule in place of its placeholder.
    void DoPostProcess();
    void ClearData();

private:
    void StartObject();
    void CloseLevel();
    void MakeBonds(const std::vector<Object*>& objects, const std::vector<BondRecord>& bonds);
    Object* BuildFeature(const std::vector<Object*>& items, float first, float second, float offset, float radius);
    // Records damage at the current record; reading stops.
    void Stop();
    size_t PayloadSize() const { return m_payload.size() - 1; }

    Object* m_target = nullptr;
    Molecule* m_molecule = nullptr;
    Query* m_query = nullptr;
    SubUnit* m_group = nullptr;
    Atom3d* m_atom = nullptr;
    std::vector<std::vector<Object*>> m_objectTables;
    std::vector<std::vector<BondRecord>> m_bondTables;
    std::vector<Atom3d*> m_placeholders;
    // Null for a group whose level ended without an atom of its own.
    std::vector<Atom3d*> m_attachments;
    CArchive* m_archive = nullptr;
    // The element of every new atom.
    const Element* m_carbon = nullptr;
    unsigned char m_tag = 0;
    // The payload and a terminating zero.
    std::vector<unsigned char> m_payload;
    size_t m_position = 0;
    bool m_pushBack = false;
    unsigned char m_objectType = 0;
    int m_byteOrder = -1;
    // Where the current record starts, and whether reading has stopped, at
    // damage or not.
    uint64_t m_recordOffset = 0;
    uint64_t m_offset = 0;
    bool m_ended = false;
    bool m_damaged = false;
};

} // namespace Orlun_MolecularDataModel
