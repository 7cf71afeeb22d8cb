#pragma once
// The root of every in-stage and presentation object (actors, effects, items, HUD panels, menu widgets and
// their controllers): owners hold and delete them through this base.
class A_Interface {
 public:
  virtual ~A_Interface() {}
};
