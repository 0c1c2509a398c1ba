#pragma once
// The program without a window: each file is opened in a document of its own
// and one line tells what was read.

#include "import/formats/MoleculeIO.h"

#include <ostream>
#include <string>
#include <vector>

// Prints "<path>: N atoms, N bonds, N residues, N chains, read in S s" to out
// for each file read, and "<path>: " with the reader's message to err for
// each that failed or was read with a note (a file read only in part). 0
// when every file was read, else 1.
int RunNoGraph(const Orlun_MolecularDataModel::MoleculeIO& io, const std::vector<std::string>& paths,
               std::ostream& out, std::ostream& err);

// Plays the script at path into a document of its own, as File Open does,
// its messages going to stderr. 0 when it was read and played without a
// replay error, else 1.
int RunNoGraphScript(const Orlun_MolecularDataModel::MoleculeIO& io, const std::string& path);
