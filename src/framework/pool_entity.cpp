/*
 * Builds units for the pool's lists and moves them between two parents. A new unit comes from
 * `CreateObject`, and `SetStatus` then records its state and puts it under the matching parent;
 * `Restore` sends it back through its list.
 */
#include "framework/pool_entity.h"

#include "util/ui_utils.h"

namespace ThirdParty::REVOviduruvo::Manager::PoolManager {

REGISTER_COMPONENT(PoolUnit);
REGISTER_COMPONENT(PoolEntity);

void PoolUnit::SetParentList(const Ref<Tracked>& list) { parentList = list.As<PoolUnitList<PoolUnit>>(); }

void PoolUnit::Restore() {
  if (parentList) parentList->RestoreUnit(this);
}

Ref<SceneObject> PoolUnitListBase::CreateObject(const std::type_info& unitType) {
  const Ref<SceneObject> object =
      template_ ? Instantiate(*template_) : SceneObject::Create(boost::core::demangle(unitType.name()));
  // The counter belongs to the list and does not go down, so copies of `Coin` become `Coin_0`,
  // `Coin_1` and so on.
  object->SetName(object->name() + "_" + std::to_string(m_createdNum_++));
  return object;
}

void PoolUnitListBase::SetStatus(PoolUnit& unit, PoolUnitStatuType status) const {
  unit.unitStatu = status;
  // Without a pool only the status changes, and the object stays where it is.
  if (pool) unit.object().SetParent(pool->ParentFor(status));
}

Ref<SceneObject> PoolEntity::CreateGameObject(const Ref<SceneObject>& parent, const std::string& name,
                                              Vec3 position, Vec3 angle) {
  return UIUtils::CreateGameObject(parent, name, position, angle);
}

Ref<SceneObject> PoolEntity::ParentFor(PoolUnitStatuType status) {
  MakeParents();  // A pool may be used before it is first shown.
  return status == PoolUnitStatuType::Work ? workParent : idleParent;
}

std::unique_ptr<PoolUnitList<PoolUnit>> PoolEntity::CreateNewUnitList() {
  auto list = std::make_unique<PoolUnitList<PoolUnit>>();
  list->SetPool(this);
  return list;
}

void PoolEntity::MakeParents() {
  if (!workParent) workParent = CreateGameObject(object(), "work");
  if (!idleParent) idleParent = CreateGameObject(object(), "idle");
  // Hides returned units through their parent, leaving their own active flags alone.
  idleParent->SetActive(false);
}

}  // namespace ThirdParty::REVOviduruvo::Manager::PoolManager
