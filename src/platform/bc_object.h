#pragma once

namespace quillo {

// The root of the program's own classes. It adds nothing; it exists so that
// the classes that derive from it say so.
class TbcObject {
 public:
  virtual ~TbcObject() = default;
};

}  // namespace quillo
