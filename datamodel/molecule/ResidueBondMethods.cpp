#include "datamodel/molecule/ResidueBondMethods.h"

namespace Orlun_MolecularDataModel {

// Residues and bonds do not exist yet: until they do, no method makes a bond.

int BondNull(Residue*)
{
    return 0;
}

int BondAla(Residue*)
{
    return 0;
}

int BondArg(Residue*)
{
    return 0;
}

int BondAsn(Residue*)
{
    return 0;
}

int BondAsp(Residue*)
{
    return 0;
}

int BondCys(Residue*)
{
    return 0;
}

int BondGln(Residue*)
{
    return 0;
}

int BondGlu(Residue*)
{
    return 0;
}

int BondGly(Residue*)
{
    return 0;
}

int BondHis(Residue*)
{
    return 0;
}

int BondIle(Residue*)
{
    return 0;
}

int BondLeu(Residue*)
{
    return 0;
}

int BondLys(Residue*)
{
    return 0;
}

int BondMet(Residue*)
{
    return 0;
}

int BondPhe(Residue*)
{
    return 0;
}

int BondPro(Residue*)
{
    return 0;
}

int BondSer(Residue*)
{
    return 0;
}

int BondThr(Residue*)
{
    return 0;
}

int BondTrp(Residue*)
{
    return 0;
}

int BondTyr(Residue*)
{
    return 0;
}

int BondVal(Residue*)
{
    return 0;
}

int BondPca(Residue*)
{
    return 0;
}

int BondAib(Residue*)
{
    return 0;
}

int BondAce(Residue*)
{
    return 0;
}

int BondAde(Residue*)
{
    return 0;
}

int BondGua(Residue*)
{
    return 0;
}

int BondThy(Residue*)
{
    return 0;
}

int BondCyt(Residue*)
{
    return 0;
}

int BondUrd(Residue*)
{
    return 0;
}

int BondPSU(Residue*)
{
    return 0;
}

int BondH2U(Residue*)
{
    return 0;
}

} // namespace Orlun_MolecularDataModel
