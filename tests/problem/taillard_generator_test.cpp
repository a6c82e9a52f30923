#include "problem/taillard_generator.hpp"

#include <gtest/gtest.h>

#include "problem/instance_formats.hpp"
#include "problem/taillard_table.hpp"
#include "tests/support/scratch_directory.hpp"

namespace karvo {
namespace {

TEST(TaillardGenerator, Ta021IsTheShippedTwentyJobInstanceByteForByte) {
  const TaillardEntry* ta021 = find_taillard("ta021");
  ASSERT_NE(ta021, nullptr);
  EXPECT_EQ(format_karvo_instance(generate_taillard_instance(*ta021)),
            read_text_file(KARVO_SOURCE_DIR "/experiment/instances/20job20machine_instance.dat"));
}

TEST(TaillardGenerator, DrawsTimesMachineByMachineThenDueDatesFromTheSameStream) {
  // The 3-job, 2-machine instance of seed 873654221 (ta001's seed) takes the first six draws
  // of the stream machine by machine, then three more for the due dates.
  const FlowshopInstance instance = generate_taillard_instance(3, 2, 873654221);
  TaillardStream stream(873654221);
  std::vector<std::int32_t> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(stream.next_between(1, 99));
  // ta001's first machine starts 54 83 15 71 77 36, so does this stream.
  EXPECT_EQ(draws, (std::vector<std::int32_t>{54, 83, 15, 71, 77, 36}));
  EXPECT_EQ(instance.processing_times, (std::vector<std::int32_t>{54, 71, 83, 77, 15, 36}));
  FlowshopInstance continued = instance;
  draw_due_dates(stream, continued);
  EXPECT_EQ(instance.due_dates, continued.due_dates);
  for (int j = 0; j < 3; ++j) {
    const std::int32_t total =
        instance.processing_times[2 * j] + instance.processing_times[2 * j + 1];
    EXPECT_GE(instance.due_dates[j], total);
    EXPECT_LT(instance.due_dates[j], 4 * total);
  }
}

}  // namespace
}  // namespace karvo
