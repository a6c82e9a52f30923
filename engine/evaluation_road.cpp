/*
 * Charges evaluations to the run's budget. offer_evaluated shows a complete schedule to the
 * reference point and archive, then shares its counting with count_partial_evaluation.
 */
#include "engine/evaluation_road.hpp"

#include "core/settings.hpp"
#include "engine/reference_point.hpp"
#include "engine/snapshots.hpp"

namespace karvo {

void count_partial_evaluation(const NondominatedArchive& archive, EvaluationPurpose purpose) {
  ++settings.evaluation_count;
  switch (purpose) {
    case EvaluationPurpose::construction:
      break;
    case EvaluationPurpose::local_search:
      ++settings.local_search_evaluations;
      break;
  }
  // Comes last, so the counters already include this evaluation.
  note_evaluation(archive);
}

void offer_evaluated(const Individual& schedule, NondominatedArchive& archive,
                     EvaluationPurpose purpose) {
  update_reference_point(schedule);
  update_archive(schedule, archive);
  count_partial_evaluation(archive, purpose);
}

}  // namespace karvo
