// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_pages.h"

#include <array>
#include <utility>

namespace fundscape {
namespace {

// Finds the help page for the focused widget in one fixed table. The lookup takes the caller's
// names in order and searches the whole table for each, so an inner widget wins over an outer one
// whatever their order in the table. The list of pages is built from the same table at compile
// time, so a new topic reaches both.
struct HelpTopic {
  std::string_view context;
  std::string_view page;
};

// Object names before class names where both could match: a field's own page first.
constexpr std::array kTopics{
    HelpTopic{"SuccessDialog", "success-rate.html#settings"},
    HelpTopic{"allocationTable", "assumptions.html#allocation"},
    HelpTopic{"planAssumptions", "assumptions.html"},
    HelpTopic{"comparisonTable", "variants.html"},
    HelpTopic{"WizardWindow", "wizards.html"},
    HelpTopic{"GridWidget", "advanced-plan.html"},
    HelpTopic{"ChartWidget", "chart.html"},
    HelpTopic{"InputBox", "chart.html#titles"},
    HelpTopic{"BasicPanel", "basic-plan.html"},
    HelpTopic{"ResultsView", "basic-plan.html"},
    HelpTopic{"ProgressWindow", "about.html"},
};

// One slot more than the topics, for the contents page. A page that several topics share, such as
// basic-plan.html, is listed once for each.
constexpr auto kPages = [] {
  std::array<std::string_view, kTopics.size() + 1> pages{};
  for (std::size_t i = 0; i < kTopics.size(); ++i) pages[i] = kTopics[i].page;
  pages[kTopics.size()] = kHelpContents;
  return pages;
}();

}  // namespace

std::string HelpPageFor(std::span<const std::string> context) {
  for (const std::string& name : context)
    for (const HelpTopic& topic : kTopics)
      if (name == topic.context) return std::string(topic.page);
  // An empty context ends here too.
  return kHelpContents;
}

std::span<const std::string_view> HelpPagesNamed() { return kPages; }

}  // namespace fundscape
