#pragma once
#include <list>
#include <map>

// A short-lived object moved and updated after its scene each frame until it reports that it has finished.
class OneShootObject {
 public:
  virtual ~OneShootObject() {}
  virtual void Release() = 0;
  virtual void Move() = 0;
  virtual void Update() = 0;
  virtual bool IsFinished() = 0;
};

// The one-shot objects of every resource group (scene). Owned objects are released and destroyed by the
// lists; not-owned ones are only dropped from them.
class NQV_OneShootObjectCtrl {
 public:
  struct Entry {
    OneShootObject* object;
    bool notOwned;
  };
  typedef std::list<Entry> EntryList;

  NQV_OneShootObjectCtrl() {}
  NQV_OneShootObjectCtrl(const NQV_OneShootObjectCtrl&) = delete;
  NQV_OneShootObjectCtrl& operator=(const NQV_OneShootObjectCtrl&) = delete;
  virtual ~NQV_OneShootObjectCtrl() { Clear(); }

  bool Init() {
    Clear();
    return true;
  }
  // Appends an entry to the group's list, creating the list when needed.
  void Add(int group, OneShootObject* object, bool notOwned);
  EntryList* Find(int group);
  void Move(int group);
  void Update(int group);
  void ClearGroup(int group);
  void Clear();

 private:
  static void stprvDestroy(const Entry& entry);

  std::map<int, EntryList> mc_groups;
};
