// What a name picked in the open or save dialog becomes: the plan suffix is
// added to a bare name, and a save over an existing file asks first.
#pragma once

#include <filesystem>
#include <string>

namespace fundscape {

struct ChosenFileName {
  std::filesystem::path path;
  std::string replaceQuestion;  // empty: nothing to ask
};

ChosenFileName ChooseFileName(const std::filesystem::path& picked, bool save);

}  // namespace fundscape
