/*
 * Makes a fresh asset of the source's own registered type through its factory, then has every
 * registered field copy itself across.
 */
#include "Engine/Core/InlineAsset.h"

namespace engine {

std::shared_ptr<Asset> CloneAsset(const Asset& source) {
    const TypeInfo* info = TypeRegistry::Get().OfAsset(source);
    if (!info || !info->createAsset) return nullptr;
    std::shared_ptr<Asset> copy = info->createAsset();
    if (!copy) return nullptr;
    CopyContext ctx;
    Asset& src = const_cast<Asset&>(source);  // field accessors take mutable pointers; nothing is written
    for (const TypeInfo* t : info->Chain()) {
        if (!t->castAsset) continue;
        // A field expects a pointer to the type that declares it, so both sides are cast anew for
        // every level.
        void* to = t->castAsset(copy.get());
        void* from = t->castAsset(&src);
        if (!to || !from) continue;
        for (const FieldInfo& f : t->fields) f.copy(to, from, ctx);
    }
    return copy;
}

}  // namespace engine
