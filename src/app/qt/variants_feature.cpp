// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/variants_feature.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>
#include <map>
#include <memory>

#include "app/plan_variants.h"
#include "app/qt/feature_host.h"
#include "app/recalculated.h"
#include "chart/qt/chart_widget.h"
#include "model/advanced_inputs.h"
#include "storage/plan_block.h"
#include "ui/command_ids.h"
#include "ui/qt/plan_controller.h"

namespace fundscape {
namespace {

// Keeps plans as named variants and compares them with the plan on display, in a table and on the
// chart. Refresh gives each plan a key made of what its result depends on, reuses the results
// whose key matches and starts background runs for those still lacking. Rebuild then makes
// columns, chart lines and table from whatever results are at hand, and runs again as more arrive.
// The plan on display and the variants have a runner each, so an edit of the plan leaves the
// variants' run alone. While compare_ is false, both Refresh and Rebuild return at once.
constexpr char kPlanOnDisplay[] = "Plan on display";
constexpr char kKeptStatus[] = "  Plan kept as a variant ...";
constexpr char kShownStatus[] = "  Variant shown as the plan ...";
constexpr int kProblemStyle = mb::kOk | mb::kIconExclamation | mb::kTaskModal;
constexpr int kQuestionStyle = mb::kYesNo | mb::kIconQuestion | mb::kTaskModal;

// What a result depends on besides the plan: the settings every plan of the
// comparison shares.
std::string SettingsKey(const SuccessSettings& s) {
  // The slashes keep neighbouring numbers apart, and an unset volatility becomes "-", which no
  // number gives. The file comes last, so slashes in its path cannot be taken for a separator
  // before another field.
  std::string k = std::to_string(static_cast<int>(s.method)) + '/' + std::to_string(s.paths) + '/' +
                  std::to_string(s.varyInflation) + '/' + (s.volatility ? std::to_string(*s.volatility) : "-") + '/' +
                  s.returnsFile;
  return k;
}

// The records come by value, so clearing the flag changes a copy and not the plan or variant. They
// must begin with the basic record and reach past its flag, for either kind, since the memset
// checks no length. The same plan on display and as a variant thus gets the same key and can share
// one result. A variant's name is not part of it.
std::string KeyOf(PlanKind kind, std::string records, const PlanExtension& ext, const std::string& settings) {
  // The file's changed flag is no part of the plan.
  std::memset(records.data() + offsetof(BasicPlanRecord, ChangedFlag), 0, sizeof(int32_t));
  std::string key(1, kind == PlanKind::Basic ? 'B' : 'A');
  key += records;
  key += PlanExtensionJson(ext, false);
  key += settings;
  return key;
}

// Takes entries 1 to 5 of each age's figures; entry 0 is not used.
std::vector<BandColumn> BandOf(const SimResult& r) {
  std::vector<BandColumn> out;
  out.reserve(r.ages.size());
  // Today's dollars: the layer takes them to the bars' dollars, as the plan's band.
  for (const SimAge& a : r.ages) out.push_back({a.age, a.today[1], a.today[2], a.today[3], a.today[4], a.today[5]});
  return out;
}

// The smallest budget is 128 << 20 = 134,217,728. When all the paths asked for fit within it, it
// is returned and SuccessMemoryBudget is not called at all.
std::size_t BudgetFor(const SuccessSettings& settings) {
  constexpr std::size_t kSmallestBudget = std::size_t{128} << 20;
  const int paths = SimOptionsOf(settings).paths;
  return PathsWithin(paths, kSmallestBudget) >= paths ? kSmallestBudget : SuccessMemoryBudget();
}

}  // namespace

VariantsFeature::VariantsFeature(FeatureHost& window, PlanController& plan)
    : QObject(&window.widget()), window_(window), plan_(plan), displayRunner_(this), variantsRunner_(this) {}

VariantsFeature::~VariantsFeature() = default;

PlanKind VariantsFeature::OnDisplay() const {
  return window_.state().settings.BasicCalc == 1 ? PlanKind::Basic : PlanKind::Advanced;
}

// The chart layers ask for this through a callback, so they follow the comparison being switched
// on and off without being added again. With no variants there are no lines, and the answer is
// null as well.
const VariantsView* VariantsFeature::View() const {
  return compare_ && !view_.lines.empty() ? &view_ : nullptr;
}

void VariantsFeature::Keep() {
  AppState& state = window_.state();
  GetAdvancedInputs(state.A, *state.grid);
  // A trial copy: the question and the default name are worked out on the list as it would become.
  // With X, Y and Z kept and Yes answered, it holds Y and Z. Leaving at either dialog changes
  // nothing in state.ext, as only KeepVariant below writes to it.
  std::vector<PlanVariant> after = state.ext.variants;
  const bool full = after.size() >= static_cast<std::size_t>(kMaxVariants);
  if (full) {
    const std::string question = "Three variants are kept already. Replace the oldest, \"" + after.front().name + "\"?";
    if (window_.dialogs().MsgBoxX(question, kQuestionStyle, "Keep as Variant") != mb::kIdYes) return;
    after.erase(after.begin());
  }
  const QPoint corner = window_.widget().mapToGlobal(QPoint(0, 0));
  const std::string typed = window_.dialogs().InputBox("Name of the variant:", "Keep as Variant",
                                                       DefaultVariantName(after), corner.x() + 100, corner.y() + 100);
  // An empty answer ends the command without a word; a name that VariantName refuses gets a
  // message instead.
  if (typed.empty()) return;
  const std::optional<std::string> name = VariantName(typed);
  if (!name) {
    window_.dialogs().MsgBoxX("A variant's name has 1 to 60 characters on one line.", kProblemStyle,
                              "Keep as Variant");
    return;
  }
  KeepVariant(state.ext, VariantOfPlan(*name, state.B, state.A, state.ext), full);
  window_.SetStatus(kKeptStatus);
  Refresh();
}

void VariantsFeature::Show(int index) {
  AppState& state = window_.state();
  if (!ShowVariant(state, index)) return;
  plan_.LoadBasicInputs();
  const ResultsOptions view = ResultsOptionsOf(state.settings);
  // Both plans are recalculated, whichever is on display. The two results are locals handed on by
  // address, so nobody may keep those pointers after Recalculated returns.
  const BasicRecalculation b = RecalculateBasic(state.B, nullptr, view, TermsOf(state.ext));
  const AdvancedRecalculation a = RecalculateAdvanced(state.A, nullptr, view, TermsOf(state.ext));
  plan_.Recalculated({&b, &a, true});
  window_.SetStatus(kShownStatus);
}

void VariantsFeature::Rename(int index) {
  AppState& state = window_.state();
  // Commands are registered for all kMaxVariants places, so the index may lie past the variants
  // kept. It must be checked here because the old name is read from the list for the input box
  // before RenameVariant is called.
  if (index < 0 || static_cast<std::size_t>(index) >= state.ext.variants.size()) return;
  const QPoint corner = window_.widget().mapToGlobal(QPoint(0, 0));
  const std::string typed =
      window_.dialogs().InputBox("New name of the variant:", "Rename Variant",
                                 state.ext.variants[static_cast<std::size_t>(index)].name, corner.x() + 100,
                                 corner.y() + 100);
  if (typed.empty()) return;
  if (!RenameVariant(state.ext, index, typed)) {
    window_.dialogs().MsgBoxX("A variant's name has 1 to 60 characters on one line.", kProblemStyle,
                              "Rename Variant");
    return;
  }
  Refresh();
}

void VariantsFeature::Delete(int index) {
  if (!DeleteVariant(window_.state().ext, index)) return;
  // Keeps the band on the same variant when places move up. With the band on 2, deleting 0 makes
  // it 1; deleting 2 itself makes it -1, which is no band, and the second test then cannot hold.
  if (band_pick_ == index) band_pick_ = -1;
  if (band_pick_ > index) --band_pick_;
  Refresh();
}

// No result depends on the band's choice, so this rebuilds the view without looking for runs to
// start.
void VariantsFeature::PickBand(int index) {
  band_pick_ = index;
  Rebuild();
}

void VariantsFeature::Toggle() {
  compare_ = !compare_;
  // The check mark is set from compare_ because Toggle also comes from closing the panel, where
  // nobody clicked the item.
  if (QAction* action = window_.CommandAction(cmd::kCompareVariants)) {
    action->setCheckable(true);
    action->setChecked(compare_);
  }
  AppState& state = window_.state();
  if (!compare_) {
    // Results and keys go together with the runs. With keyedContext_ empty, the next Refresh
    // cannot match it, since a context starts with B or A, and so it makes the variants' slots
    // anew.
    displayRunner_.Cancel();
    variantsRunner_.Cancel();
    displayRunning_ = variantsRunning_ = false;
    display_ = {};
    variants_.clear();
    keyedVariants_.clear();
    keyedContext_.clear();
    columns_.clear();
    view_ = {};
    state.comparisonLines.clear();
    state.comparisonText.clear();
    if (panel_ != nullptr) panel_->hide();
    window_.DrawChart();
    return;
  }
  if (panel_ == nullptr) {
    panel_ = new QWidget(&window_.widget(), Qt::Tool);
    panel_->setWindowTitle(tr("Compare Variants"));
    panel_->setAccessibleName(tr("Compare Variants"));
    panel_->installEventFilter(this);
    auto* layout = new QVBoxLayout(panel_);
    table_ = new QTableWidget(panel_);
    table_->setObjectName(QStringLiteral("comparisonTable"));
    table_->setAccessibleName(tr("Plan comparison"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(table_);
    auto* row = new QHBoxLayout;
    // The buttons act on the variant whose column is selected; through the
    // window's commands, so each is one step of the undo history.
    const auto button = [&](const QString& text, int firstId) {
      auto* b = new QPushButton(text, panel_);
      connect(b, &QPushButton::clicked, this, [this, firstId] {
        // Column 0 is the plan on display and -1 means no current column; neither runs a command.
        // Column 2 is the variant at index 1, so it runs firstId + 1.
        const int column = table_->currentColumn();
        if (column >= 1 && column <= static_cast<int>(window_.state().ext.variants.size()))
          window_.RunCommand(firstId + column - 1);
      });
      row->addWidget(b);
    };
    button(tr("Show"), cmd::kFirstShowVariant);
    button(tr("Rename ..."), cmd::kFirstRenameVariant);
    button(tr("Delete"), cmd::kFirstDeleteVariant);
    row->addStretch();
    auto* label = new QLabel(tr("Band of:"), panel_);
    band_ = new QComboBox(panel_);
    band_->setAccessibleName(tr("Band of"));
    label->setBuddy(band_);
    row->addWidget(label);
    row->addWidget(band_);
    // Entry 0 is "None", hence the minus one. The activated signal comes only from the user's
    // choice, so ShowTable may refill the box and set its index without coming back through
    // PickBand.
    connect(band_, &QComboBox::activated, this, [this](int i) { PickBand(i - 1); });
    layout->addLayout(row);
    panel_->resize(760, 380);
  }
  panel_->show();
  Refresh();
}

// Toggle clears compare_ before it hides the panel, so the comparison ends once. With the main
// window no longer visible, nothing is toggled or drawn. The event goes on to the base class, so
// the panel still closes.
bool VariantsFeature::eventFilter(QObject* watched, QEvent* event) {
  // Closing the comparison's window ends the comparison.
  if (watched == panel_ && event->type() == QEvent::Close && compare_ && window_.widget().isVisible()) Toggle();
  return QObject::eventFilter(watched, event);
}

// Matches the slots to the present plans and settings, then rebuilds. Calling it again when every
// key is unchanged and every result is there starts no run.
void VariantsFeature::Refresh(bool draw) {
  if (!compare_) return;
  const AppState& state = window_.state();
  const PlanKind kind = OnDisplay();
  const std::string settings = SettingsKey(state.settings.success);
  // Every result at hand by what it was run for: a plan shown in a variant's
  // place, or a variant renamed or moved, keeps its figures.
  std::map<std::string, std::shared_ptr<const SimResult>> known;
  // Gathered before any slot changes, since take overwrites keys and results. The shared pointers
  // keep a result alive after its old slot has let go of it.
  if (display_.result) known.emplace(display_.key, display_.result);
  for (const Slot& s : variants_)
    if (s.result) known.emplace(s.key, s.result);
  // A slot with the right key and a result stays as it is. Otherwise the result comes from those
  // known, or becomes null, which marks the slot as lacking a run. The facts are dropped only when
  // the key changes; the key is therefore moved in last.
  const auto take = [&known](Slot& slot, std::string key) {
    if (slot.key == key && slot.result) return;
    const auto found = known.find(key);
    slot.result = found != known.end() ? found->second : nullptr;
    if (slot.key != key) slot.facts.reset();
    slot.key = std::move(key);
  };
  const std::size_t budget = BudgetFor(state.settings.success);

  const std::string displayKey =
      KeyOf(kind, RecordImage(state.B, state.A), state.ext, settings);
  // Must be worked out before take writes the new key. An unchanged key with no result is stale
  // only when no run is on its way, so repeated calls do not restart it. If take then finds the
  // result among those known, no run is started either.
  const bool displayStale = display_.key != displayKey || (!display_.result && !displayRunning_);
  take(display_, displayKey);
  if (displayStale && !display_.result) {
    SuccessJob job = MakeComparisonJob(state.B, state.A, state.ext, kind, state.settings.success, budget);
    ++displayRuns_;
    displayRunning_ = true;
    displayRunner_.Start(
        [job = std::move(job), workspace = workspaces_.Take()](const JobControl<SimResult>& control) mutable {
          SimResult result = RunSuccessJob(job, control.StopToken(), {}, workspace.get());
          workspace.reset();  // free for the next run at once
          return result;
        },
        {[this, displayKey](SimResult&& r) {
           displayRunning_ = false;
           // The plan may have taken another key meanwhile, with its result found at hand and no
           // new run started. These figures would then stand under a plan they do not belong to.
           if (r.cancelled || display_.key != displayKey) return;
           display_.result = std::make_shared<const SimResult>(std::move(r));
           // The chart shows the variants' figures alone: only the table changes.
           Rebuild(false);
         },
         {},
         [this](const std::string& why) {
           displayRunning_ = false;
           SimResult failed;
           failed.reason = why;
           display_.result = std::make_shared<const SimResult>(std::move(failed));
           Rebuild(false);
         }});
  }

  std::vector<std::pair<std::string, SuccessJob>> jobs;
  bool changed = false;
  // The part that all the variants' keys share. If neither it nor the list of variants differs
  // from last time, no variant key can have changed, and none is built.
  const std::string context = std::string(1, kind == PlanKind::Basic ? 'B' : 'A') + settings;
  // An edit of the plan on display leaves the variants as they were.
  if (context != keyedContext_ || state.ext.variants != keyedVariants_) {
    std::vector<Slot> next(state.ext.variants.size());
    changed = next.size() != variants_.size();
    for (std::size_t i = 0; i < next.size(); ++i) {
      const PlanVariant& v = state.ext.variants[i];
      // Starting from the slot in the same place keeps its facts when the key is unchanged.
      // Deleting X from X, Y, Z puts X's slot first for Y: the key differs, take finds Y's result
      // among those known, and only the facts have to be made again.
      if (i < variants_.size()) next[i] = variants_[i];
      const std::string key = KeyOf(kind, v.records, v.ext, settings);
      if (next[i].key != key) changed = true;
      take(next[i], key);
    }
    variants_ = std::move(next);
    keyedVariants_ = state.ext.variants;
    keyedContext_ = context;
  }
  bool missing = false;
  for (const Slot& s : variants_) missing = missing || !s.result;
  // With nothing changed, a run on its way already covers what is missing. After a change a new
  // run is started, with jobs only for the slots that have no result.
  if (missing && (changed || !variantsRunning_)) {
    for (std::size_t i = 0; i < variants_.size(); ++i) {
      if (variants_[i].result) continue;
      auto B = std::make_unique<BasicPlanRecord>();
      auto A = std::make_unique<AdvancedPlanRecord>();
      const PlanVariant& v = state.ext.variants[i];
      if (!VariantRecords(v, *B, *A)) continue;
      jobs.emplace_back(variants_[i].key, MakeComparisonJob(*B, *A, v.ext, kind, state.settings.success, budget));
    }
    variantRuns_ += static_cast<int>(jobs.size());
    variantsRunning_ = true;
    using Results = std::vector<std::pair<std::size_t, SimResult>>;
    // The jobs move to the worker, so the keys are copied out first for the callback. An index in
    // the results counts jobs, not variants: if variant 0 has its result and 1 and 2 do not, job 0
    // belongs to variant 1.
    auto keys = std::make_shared<std::vector<std::string>>();
    for (const auto& [key, job] : jobs) keys->push_back(key);
    variantsRunner_.Start(
        [jobs = std::move(jobs), workspace = workspaces_.Take()](const JobControl<Results>& control) mutable {
          // The variants run one after another on one workspace. A stop keeps the next one from
          // starting, while those already finished are still returned.
          Results out;
          for (std::size_t i = 0; i < jobs.size() && !control.StopToken().stop_requested(); ++i)
            out.emplace_back(i, RunSuccessJob(jobs[i].second, control.StopToken(), {}, workspace.get()));
          workspace.reset();
          return out;
        },
        {[this, keys](Results&& results) {
           variantsRunning_ = false;
           for (auto& [i, r] : results) {
             if (r.cancelled) continue;
             auto shared = std::make_shared<const SimResult>(std::move(r));
             // Matched by key and not by place, because variants may have moved or gone during the
             // run. Two variants with the same key both get the one result, and a slot that has a
             // result keeps it.
             for (Slot& s : variants_)
               if (s.key == (*keys)[i] && !s.result) s.result = shared;
           }
           Rebuild();
         },
         {},
         [this](const std::string&) {
           variantsRunning_ = false;
           Rebuild();
         }});
  }
  Rebuild(draw);
}

// Works from the slots as they stand and starts no run, so the runners' callbacks and PickBand can
// call it directly. A plan whose result is not there yet gets a column that gives "still running"
// as the reason.
void VariantsFeature::Rebuild(bool draw) {
  if (!compare_) return;
  AppState& state = window_.state();
  const PlanKind kind = OnDisplay();
  SimResult pending;
  pending.reason = "still running";
  columns_.clear();
  std::vector<const SimResult*> results;
  columns_.push_back(ColumnOf(FactsOf(kPlanOnDisplay, state.B, state.A, state.ext, kind),
                              display_.result ? *display_.result : pending, state.ext.targetPct));
  // Kept in step with columns_, one entry per column and null where no result is there yet,
  // because PairWithFirst takes the two lists together.
  results.push_back(display_.result.get());
  view_ = {};
  // Both bounds are needed: a callback or PickBand may come after the list of variants changed and
  // before Refresh has matched the slots to it.
  for (std::size_t i = 0; i < state.ext.variants.size() && i < variants_.size(); ++i) {
    const PlanVariant& v = state.ext.variants[i];
    Slot& slot = variants_[i];
    // Facts are kept in the slot until its key changes, so a rebuild does not unpack the variant's
    // records each time.
    if (!slot.facts) {
      auto B = std::make_unique<BasicPlanRecord>();
      auto A = std::make_unique<AdvancedPlanRecord>();
      if (!VariantRecords(v, *B, *A)) continue;
      slot.facts = FactsOf(v.name, *B, *A, v.ext, kind);
    }
    // Set on every rebuild, since a renamed variant keeps its key and with it the facts made under
    // the old name.
    slot.facts->name = v.name;
    const std::shared_ptr<const SimResult>& r = slot.result;
    columns_.push_back(ColumnOf(*slot.facts, r ? *r : pending, v.ext.targetPct));
    results.push_back(r.get());
    // A variant without a computable result still gets a line, with an empty band, so its name
    // stays among the choices of the band.
    view_.lines.push_back({v.name, r && r->computable ? BandOf(*r) : std::vector<BandColumn>{}});
  }
  // A pick past the last line falls back to no band before the view takes it over.
  if (band_pick_ >= static_cast<int>(view_.lines.size())) band_pick_ = -1;
  view_.bandOf = band_pick_;
  PairWithFirst(columns_, results);
  const ComparisonTable table = TableOf(columns_);
  state.comparisonLines = TableLines(table);
  state.comparisonText = TableText(table);
  ShowTable(table);
  if (draw) window_.DrawChart();
}

void VariantsFeature::ShowTable(const ComparisonTable& table) {
  if (table_ == nullptr) return;
  // Only what changed is set: an edit of the plan on display changes a column
  // and a row, and sizing the whole table anew would cost more than the edit.
  const int columns = static_cast<int>(table.headings.size()) - 1;
  const int rows = static_cast<int>(table.rows.size());
  // Heading 0 stands over the row names, which go into the vertical header, so table column c
  // takes entry c + 1 of the headings and of each row. Four headings make three columns.
  bool reshaped = table_->rowCount() != rows || table_->columnCount() != columns;
  if (reshaped) {
    table_->setRowCount(rows);
    table_->setColumnCount(columns);
  }
  // The table takes ownership of the new item. A changed header counts as a new shape, because its
  // text can need another width; a changed text in an existing cell does not, and the widths stay.
  const auto setHeader = [&](QTableWidgetItem* item, const QString& text, auto set) {
    if (item != nullptr && item->text() == text) return;
    set(new QTableWidgetItem(text));
    reshaped = true;
  };
  for (int c = 0; c < columns; ++c) {
    const QString text = QString::fromStdString(table.headings[static_cast<std::size_t>(c) + 1]);
    setHeader(table_->horizontalHeaderItem(c), text,
              [this, c](QTableWidgetItem* item) { table_->setHorizontalHeaderItem(c, item); });
  }
  for (int r = 0; r < rows; ++r) {
    const auto& row = table.rows[static_cast<std::size_t>(r)];
    setHeader(table_->verticalHeaderItem(r), QString::fromStdString(row.empty() ? std::string() : row[0]),
              [this, r](QTableWidgetItem* item) { table_->setVerticalHeaderItem(r, item); });
    for (int c = 0; c < columns; ++c) {
      const std::size_t at = static_cast<std::size_t>(c) + 1;
      const QString text = QString::fromStdString(at < row.size() ? row[at] : std::string());
      QTableWidgetItem* item = table_->item(r, c);
      // Cells added by setRowCount or setColumnCount have no item until one is set.
      if (item == nullptr) {
        table_->setItem(r, c, new QTableWidgetItem(text));
        reshaped = true;
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  }
  if (reshaped) table_->resizeColumnsToContents();
  if (band_ != nullptr) {
    QStringList choices{tr("None")};
    for (const VariantLine& line : view_.lines) choices << QString::fromStdString(line.name);
    QStringList now;
    for (int i = 0; i < band_->count(); ++i) now << band_->itemText(i);
    // The box is refilled only when the names differ, so a rebuild after a run does not empty it
    // under the user's hand. Refilling loses the current entry, which is set again below: bandOf
    // -1 gives entry 0, "None".
    if (now != choices) {
      band_->clear();
      band_->addItems(choices);
    }
    band_->setCurrentIndex(view_.bandOf + 1);
  }
}

VariantsFeature& InstallVariantsFeature(FeatureHost& window, PlanController& plan) {
  // The window's widget is the parent and deletes the feature; the callbacks below hold the bare
  // pointer and rely on that.
  auto* feature = new VariantsFeature(window, plan);
  const TextMeasurer measure = window.chart() != nullptr ? window.chart()->fonts().Measurer() : TextMeasurer{};
  for (ChartLayer& layer : VariantLayers([feature] { return feature->View(); }, measure))
    window.AddChartLayer(std::move(layer));
  window.RegisterCommand(cmd::kKeepVariant, [feature] { feature->Keep(); });
  window.RegisterCommand(cmd::kCompareVariants, [feature] { feature->Toggle(); });
  // Every place gets its commands now, whether or not a variant is kept there yet; the methods
  // themselves deal with an index that has none.
  for (int i = 0; i < kMaxVariants; ++i) {
    window.RegisterCommand(cmd::kFirstShowVariant + i, [feature, i] { feature->Show(i); });
    window.RegisterCommand(cmd::kFirstRenameVariant + i, [feature, i] { feature->Rename(i); });
    window.RegisterCommand(cmd::kFirstDeleteVariant + i, [feature, i] { feature->Delete(i); });
  }
  window.recalculated().Subscribe(recalc_order::kChartLayers,
                                  [feature](const PlanRecalculated&) { feature->Refresh(false); });
  // An Undo or Redo of a variant step, a plan opened, other settings: the
  // comparison follows whatever changed once a command is done.
  window.OnCommand(*feature, [](int) {}, [feature](int) { feature->Refresh(); });
  return *feature;
}

}  // namespace fundscape
