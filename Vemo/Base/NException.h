#pragma once
// Carrier of an operation's failure result: a failing step throws a heap NException holding the value the
// operation returns on failure, and the same operation catches it, takes the value and deletes it.
template <class T>
class NException {
 public:
  explicit NException(T value) : mc_value(value) {}
  virtual ~NException() {}
  T Value() const { return mc_value; }

 private:
  T mc_value;
};

// Throws the failure value of the current operation.
template <class T>
[[noreturn]] inline void NThrow(T value) {
  throw new NException<T>(value);
}
