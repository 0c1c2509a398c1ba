#pragma once
// While a NoModifyScope lives, TreeNode::SetModified marks nothing. Drawing
// only reads the model, yet some drawing steps settle state first (a style, a
// colour scheme, a secondary-structure pass): they run inside this scope, so a
// document is never marked modified by being drawn. Events still fire. Scopes
// nest; the model has one thread.

namespace Orlun_MolecularDataModel {

class NoModifyScope {
public:
    NoModifyScope() { ++s_depth; }
    ~NoModifyScope() { --s_depth; }
    NoModifyScope(const NoModifyScope&) = delete;
    NoModifyScope& operator=(const NoModifyScope&) = delete;

    static bool IsActive() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

} // namespace Orlun_MolecularDataModel
