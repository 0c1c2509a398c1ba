#pragma once
// The bond methods of the residue templates, one per template family: each
// bonds a residue's atoms by their PDB atom names, with bond orders, then its
// hydrogens, and sets the formal charges that the protonation it finds calls
// for. Non-zero when every bond the method counts was made (the residue then
// needs no distance fallback); BondNull bonds by distance and gives 1.

#include "datamodel/molecule/ResidueStuff.h"

namespace Orlun_MolecularDataModel {

int BondNull(Residue* residue);
int BondAla(Residue* residue);
int BondArg(Residue* residue);
int BondAsn(Residue* residue);
int BondAsp(Residue* residue);
int BondCys(Residue* residue);
int BondGln(Residue* residue);
int BondGlu(Residue* residue);
int BondGly(Residue* residue);
int BondHis(Residue* residue);
int BondIle(Residue* residue);
int BondLeu(Residue* residue);
int BondLys(Residue* residue);
int BondMet(Residue* residue);
int BondPhe(Residue* residue);
int BondPro(Residue* residue);
int BondSer(Residue* residue);
int BondThr(Residue* residue);
int BondTrp(Residue* residue);
int BondTyr(Residue* residue);
int BondVal(Residue* residue);
int BondPca(Residue* residue);
int BondAib(Residue* residue);
int BondAce(Residue* residue);
int BondAde(Residue* residue);
int BondGua(Residue* residue);
int BondThy(Residue* residue);
int BondCyt(Residue* residue);
int BondUrd(Residue* residue);
int BondPSU(Residue* residue);
int BondH2U(Residue* residue);

} // namespace Orlun_MolecularDataModel
