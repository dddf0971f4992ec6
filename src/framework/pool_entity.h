// A pool of scene objects, which are handed back and used again instead of being destroyed.
#pragma once

#include <map>

#include <boost/core/demangle.hpp>

#include "engine/prelude.h"

namespace ThirdParty::REVOviduruvo::Manager::PoolManager {

enum class PoolUnitStatuType : uint8_t { Idle, Work };

class PoolEntity;
template <class T>
class PoolUnitList;

class PoolUnit : public Component {
 public:
  /// Anything but a list of `PoolUnit`s leaves it without one.
  virtual void SetParentList(const Ref<Tracked>& list);
  /// Hands it back to its list.
  virtual void Restore();

  float destroyTimer = 10;
  PoolUnitStatuType unitStatu = PoolUnitStatuType::Idle;
  Ref<PoolUnitList<PoolUnit>> parentList;

  TEMPLATE_FIELDS(PoolUnit, Component, destroyTimer)
};

/// What a list does whatever the class of its units.
class PoolUnitListBase : public Tracked {
 public:
  /// The object that new units are copies of. Without one they are bare objects.
  void SetPrefab(const Ref<SceneObject>& prefab) { template_ = prefab; }
  void SetPool(const Ref<PoolEntity>& owner) { pool = owner; }

  Ref<PoolEntity> pool;

 protected:
  Ref<SceneObject> CreateObject(const std::type_info& unitType);
  void SetStatus(PoolUnit& unit, PoolUnitStatuType status) const;

 private:
  Ref<SceneObject> template_;
  int m_createdNum_ = 0;
};

/// The units of one kind.
template <class T>
class PoolUnitList : public PoolUnitListBase {
 public:
  template <std::derived_from<T> TT>
  Ref<TT> GetIdleUnit() {
    std::erase(idleList, nullptr);
    std::erase(workList, nullptr);
    const auto isWanted = [](const Ref<T>& idle) { return static_cast<bool>(idle.template As<TT>()); };
    const auto found = std::find_if(idleList.rbegin(), idleList.rend(), isWanted);
    Ref<TT> unit;
    if (found != idleList.rend()) {
      unit = found->template As<TT>();
      idleList.erase(std::next(found).base());
    } else {
      unit = CreateObject(typeid(TT))->template GetOrAdd<TT>();
      unit->SetParentList(this);
    }
    workList.push_back(unit);
    SetStatus(*unit, PoolUnitStatuType::Work);
    return unit;
  }

  /// Only a unit that is at work comes back.
  void RestoreUnit(Ref<T> unit) {
    if (!unit || unit->unitStatu != PoolUnitStatuType::Work) return;
    std::erase(workList, unit);
    idleList.push_back(unit);
    SetStatus(*unit, PoolUnitStatuType::Idle);
  }

  std::vector<Ref<T>> idleList, workList;
};

/// Lists of units, by key.
template <class T>
class PoolBase : public Component {
 public:
  template <std::derived_from<T> TT = T>
  Ref<TT> GetIdleUnit(const std::string& key = "") {
    return GetTargetList(key).template GetIdleUnit<TT>();
  }

  /// Made on first use. The empty key stands for the name of `T`.
  PoolUnitList<T>& GetTargetList(const std::string& key = "") {
    std::unique_ptr<PoolUnitList<T>>& list =
        poolTale_[key.empty() ? boost::core::demangle(typeid(T).name()) : key];
    if (!list) list = CreateNewUnitList();
    return *list;
  }

 protected:
  virtual std::unique_ptr<PoolUnitList<T>> CreateNewUnitList() = 0;

 private:
  std::map<std::string, std::unique_ptr<PoolUnitList<T>>> poolTale_;

  TEMPLATE_FIELDS(PoolBase, Component)
};

class PoolEntity : public PoolBase<PoolUnit> {
 public:
  static Ref<SceneObject> CreateGameObject(const Ref<SceneObject>& parent, const std::string& name = "",
                                           Vec3 position = Vec3(0), Vec3 angle = Vec3(0));
  /// Where the units of that status lie.
  Ref<SceneObject> ParentFor(PoolUnitStatuType status);

  /// Unless they are set, the children "work" and "idle". The second is hidden.
  OptionalRef<SceneObject> workParent, idleParent;

 protected:
  void OnCreate() override { MakeParents(); }
  std::unique_ptr<PoolUnitList<PoolUnit>> CreateNewUnitList() override;

 private:
  void MakeParents();

  TEMPLATE_FIELDS(PoolEntity, PoolBase<PoolUnit>, workParent, idleParent)
};

}  // namespace ThirdParty::REVOviduruvo::Manager::PoolManager

namespace pools = ThirdParty::REVOviduruvo::Manager::PoolManager;
