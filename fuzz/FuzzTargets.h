#pragma once
// The fuzz targets: each takes one input as outside data, the way the program
// would. A target returns normally when the input was handled soundly (read,
// or refused with the reader's own exception); it aborts on a broken rule that
// the sanitizers cannot see. The libFuzzer harnesses (built with ZYL_FUZZ) and
// the regression test run the same functions.

#include <cstddef>
#include <cstdint>

namespace ZylFuzz {

using Target = void (*)(const uint8_t* data, size_t size);

// The document stream as the program opens it; a document read is then drawn,
// fitted, checkpointed, saved and read back.
void ReadDocument(const uint8_t* data, size_t size);
// One record of the keyed form, whatever its root.
void ReadKeyedArchive(const uint8_t* data, size_t size);
// The regular expressions (pattern and text from the input), the number texts
// the point texts and the space-group texts; the first byte chooses.
void ParseTexts(const uint8_t* data, size_t size);

// Lines of a text through the text reader, whole and cut at a limit, looked
// ahead at and read again after a rewind: they must agree. The first two bytes
// choose the archive's buffer size and the limit.
void ReadTextLines(const uint8_t* data, size_t size);

// An XYZ file and a MOL2 file read through the registry into a document that
// holds a molecule: a failed read leaves it as it was; an XYZ file read is
// written and read back with the same atoms.
void ReadXyzFile(const uint8_t* data, size_t size);
void ReadMol2File(const uint8_t* data, size_t size);
// A PDB file through the reader, with the options the first byte's bits
// switch on; a file read is written and must read back with as many atoms.
void ReadPdbFile(const uint8_t* data, size_t size);

// A molfile or SD file read through the registry into a document that holds a
// molecule: a failed read says why and leaves the document as it was; each
// molecule read, written alone, reads back with its atoms and bonds.
void ReadMolFile(const uint8_t* data, size_t size);
// Molfile text packed for the clipboard, pasted below a tree root; molecules
// pasted are copied and pasted again with their atoms and bonds.
void ReadClipboardMol(const uint8_t* data, size_t size);

// A URL text through the parser and the validity tests (first byte even), or
// a server's reply through a socket file read as lines, as bytes spooled to a
// temporary file and as a status line (first byte odd, its other bits
// choosing the piece and buffer sizes).
void ReadURLTexts(const uint8_t* data, size_t size);
// One SMILES text through the parser: a failure says why; a graph gets its
// coordinates, every bond record has a type and two different ends or none.
void ParseSmilesText(const uint8_t* data, size_t size);
// A SMILES file read through the registry: a failed read says why and leaves
// the document as it was; each molecule read writes a line that parses again
// with as many heavy atoms and bonds between them.
void ReadSmilesFile(const uint8_t* data, size_t size);
// A script line through the script form of a command class, run on a small
// document: a successful run replays from the state it met, alone and merged.
void RunCommandLines(const uint8_t* data, size_t size);
// A grid of up to 16 intervals a side (spacings, NaN samples, isovalue and
// flip from the bytes, an outside border) contoured: indices in range, finite
// vertices, a closed surface.
void ContourGrid(const uint8_t* data, size_t size);
// A native document as a compound file, then the same bytes as a flat
// archive: a failed read leaves the document as it was; a document read is
// written flat and reads back with as many objects.
void ReadNativeDocument(const uint8_t* data, size_t size);
// A script line through the program's command-name registry: made into a
// command or refused, the same with leading blanks; a command made copies.
void MakeScriptCommand(const uint8_t* data, size_t size);

// Bytes pasted into a small document as the copy command writes them: a paste
// that fails leaves the document as it was; what it pasted copies and pastes
// again with as many atoms.
void PasteArchive(const uint8_t* data, size_t size);

// A data-model text file read through the registry: a failed read says why
// and leaves the document as it was.
void ReadQrtFile(const uint8_t* data, size_t size);
// The main window's stored toolbar list: what is read is valid and round
// trips.
void ReadToolbarStates(const uint8_t* data, size_t size);
// A Brisel binary molecule file read through the registry into a document
// that holds a molecule: a failed read says why and leaves it as it was.
void ReadBriselFile(const uint8_t* data, size_t size);
// A CIF or mmCIF file read through the registry: a failed read says why and
// leaves the document as it was; a read builds atoms with finite positions.
void ReadCifFile(const uint8_t* data, size_t size);
// A Cambridge file and a CAR archive read through the registry into a
// document that holds a molecule: a failed read says why and leaves the
// document as it was; a read kept atoms. The CAR input's connectivity file is
// its part from the first "!KORVAT molecular_data" on, handed over from memory.
void ReadCambridgeFile(const uint8_t* data, size_t size);
void ReadCarFile(const uint8_t* data, size_t size);
// A volume grid file read through the registry: a failed read says why and
// leaves the document as it was; a read builds one isosurface, one value a
// point, and contours it.
void ReadGridFile(const uint8_t* data, size_t size);
// A sketch file read through the registry: a failed read says why and leaves
// the document as it was; a read places every atom and bonds two atoms.
void ReadSketchFile(const uint8_t* data, size_t size);

// A script file (first byte even) played into an open document, or a
// connection file (odd) checked: a script error only when a command closed
// the document; a connection made only with bounded fields.
void ReadScriptFile(const uint8_t* data, size_t size);

// Attaches the libraries once, then runs target on the input: aborts when a
// model object made by it is still alive afterwards.
void Run(Target target, const uint8_t* data, size_t size);

// A settings file read as the program's preferences: what reaches the
// program lies within what the options accept.
void ReadProfile(const uint8_t* data, size_t size);

// A peer's bytes on the remote-control link, read in pieces the first two
// bytes size, through the line splitter, the link's keyword tables and the
// control and document connections' dispatch.
void SplitRemoteLines(const uint8_t* data, size_t size);

// Aborts with the message when the rule does not hold.
void Require(bool rule, const char* message);

// A pharmacophore compound (first byte even) or query file (odd) read through
// the registry: a failed read says why and leaves the document as it was; what
// was read and can be written reads back (a compound with as many atoms).
void ReadPharmacophoreFile(const uint8_t* data, size_t size);

// Any file as the program opens it: through its own registration, by content
// (a first byte past the named types) or as the type the first byte names. A
// failed read says why and leaves the document as it was; what was read is
// written in every format the program writes, and each written file that the
// program reads reads back (the native, PDB and XYZ files with as many atoms).
void ReadProgramFile(const uint8_t* data, size_t size);

// A document's display-settings stream: what is read passes the options'
// checks; a damaged stream changes nothing.
void ReadDisplaySettingsStream(const uint8_t* data, size_t size);

} // namespace ZylFuzz
