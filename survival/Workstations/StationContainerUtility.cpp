/*
 * Clones a saved container with the serializer, then initializes the clone with a null inventory;
 * a null input or an empty clone comes back as null.
 */
#include "survival/Workstations/StationContainerUtility.h"

#include "engine/Content/Serialization.h"

std::shared_ptr<ItemContainer> StationContainerUtility::LoadCopy(const std::shared_ptr<ItemContainer>& saved) {
    if (!saved) return nullptr;
    std::shared_ptr<ItemContainer> container;
    engine::CopyContext context;
    engine::Serializer<std::shared_ptr<ItemContainer>>::Copy(container, saved, context);
    if (container) container->Initialize(nullptr);
    return container;
}
