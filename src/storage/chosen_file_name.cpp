#include "storage/chosen_file_name.h"

#include <system_error>

namespace fundscape {

ChosenFileName ChooseFileName(const std::filesystem::path& picked, bool save) {
  ChosenFileName chosen{picked, {}};
  const std::string name = picked.filename().string();
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden name, not a suffix; a trailing one asks for the default.
  if (dot == std::string::npos || dot == 0) {
    chosen.path += ".pln";
  } else if (dot + 1 == name.size()) {
    chosen.path += "pln";
  }
  std::error_code ec;
  if (save && std::filesystem::exists(chosen.path, ec)) {
    chosen.replaceQuestion = chosen.path.filename().string() + " already exists.\nDo you want to replace it?";
  }
  return chosen;
}

}  // namespace fundscape
