#pragma once
// A copyable predicate on model objects. A subclass supplies the test
// (DoTest); the mode decides whether the filter passes what the test accepts
// (include) or what it rejects (exclude). Whatever keeps a filter keeps its
// own copy made with Copy(), so filters can be passed by reference.

#include <memory>

namespace Orlun_MolecularDataModel {

class Object;

class Filter {
public:
    enum FilterMode : int { exclude = 0, include = 1 };

    virtual ~Filter();

    // A new heap copy; the caller deletes it.
    virtual Filter* Copy() const = 0;

    // In exclude mode every object that the test rejects passes, a null object
    // included.
    bool operator()(const Object* object) const { return PostProcess(DoTest(object)); }

    // An owned copy of filter, or null for null.
    static std::unique_ptr<Filter> CopyOf(const Filter* filter);

protected:
    explicit Filter(FilterMode mode) : m_mode(mode) {}
    Filter(const Filter&) = default;
    Filter& operator=(const Filter&) = default;

    // The verdict for the mode: the result itself when including, its negation
    // when excluding.
    virtual bool PostProcess(bool result) const;
    virtual bool DoTest(const Object* object) const = 0;

private:
    FilterMode m_mode;
};

} // namespace Orlun_MolecularDataModel
