// The four tutorials and their closing panels. Their steps are in their templates.
#pragma once

#include "puzzle/tutorial/game_teach.h"

/// What the numbers mean, and the two pens.
class Teach1 : public GameTeach {
 public:
  void EnterAnimationEndAction() override;

  TEMPLATE_FIELDS(Teach1, GameTeach)
};

/// Lines that fit in only one way.
class Teach2 : public GameTeach {
 public:
  void EnterAnimationEndAction() override;

  TEMPLATE_FIELDS(Teach2, GameTeach)
};

/// Overlaps: the cells that are certain before a run is placed.
class Teach3 : public GameTeach {
 public:
  void EnterAnimationEndAction() override;

  TEMPLATE_FIELDS(Teach3, GameTeach)
};

/// Rows and columns together.
class Teach4 : public GameTeach {
 public:
  void EnterAnimationEndAction() override;

  TEMPLATE_FIELDS(Teach4, GameTeach)
};

class Teach1Complete : public BaseTeachComplete {
 public:
  void Init() override;

  TEMPLATE_FIELDS(Teach1Complete, BaseTeachComplete)
};

class Teach2Complete : public BaseTeachComplete {
 public:
  void Init() override;

  TEMPLATE_FIELDS(Teach2Complete, BaseTeachComplete)
};

class Teach3Complete : public BaseTeachComplete {
 public:
  void Init() override;

  TEMPLATE_FIELDS(Teach3Complete, BaseTeachComplete)
};

class Teach4Complete : public BaseTeachComplete {
 public:
  void Init() override;

  TEMPLATE_FIELDS(Teach4Complete, BaseTeachComplete)
};
