/*
 * Takes units from a named pool, restores them, destroys one and clears everything, checking what
 * the pool hands out after each step.
 */
#include <gtest/gtest.h>

#include "framework/pool_manager.h"
#include "support/test_engine.h"

struct Pools : testing::Test, TestEngine {};

TEST_F(Pools, UnitsComeBackOnceAndDestroyedOnesAreSkipped) {
  const Ref<pools::PoolEntity> pool = pools::PoolManager::CreatePoolEntity("coins");
  EXPECT_EQ(pools::PoolManager::CreatePoolEntity("coins"), pool);
  pool->GetTargetList().SetPrefab(SceneObject::Create("coin"));
  const Ref<pools::PoolUnit> first = pool->GetIdleUnit(), second = pool->GetIdleUnit();
  EXPECT_EQ(second->object().path(), "coins/work/coin_1");

  first->Restore();
  // The second Restore must change nothing: if the unit were listed twice, the last GetIdleUnit
  // would return it again instead of a new coin_2.
  first->Restore();
  second->Restore();
  EXPECT_FALSE(first->object().activeInScene());
  second->object().DestroyNow();
  EXPECT_EQ(pool->GetIdleUnit(), first);
  EXPECT_TRUE(first->object().activeInScene());
  EXPECT_EQ(pool->GetIdleUnit()->object().name(), "coin_2");

  pools::PoolManager::Clear();
  EXPECT_FALSE(pool || first);
}
