// The batch pipeline on its own: jobs answered on workers come out in input
// order, a section runs while no worker does, and a section that changed what
// the workers read has every later job answered again.

#include "BatchPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A job's answer: its input, a colon and the version the worker read.
void Answer(TBatchPipeline::TJob& job, int version)
{
    const std::string text = job.Input + ":" + std::to_string(version);
    job.Output = std::make_unique<char[]>(text.size());
    job.Room = text.size();
    std::memcpy(job.Output.get(), text.data(), text.size());
    job.Written = text.size();
    job.Taken = job.Input.size();
    job.Lines = 1;
}

std::string Written(const TBatchPipeline::TJob& job)
{
    return std::string(job.Output.get(), job.Written);
}

} // namespace

TEST(BatchPipelineTest, JobsComeOutInInputOrder)
{
    TBatchPipeline pipeline(4, 8, [](TBatchPipeline::TJob& job) { Answer(job, 0); });
    std::vector<std::string> out;
    for (int i = 0; i < 200; ++i) {
        while (pipeline.IsFull()) {
            out.push_back(Written(*pipeline.Front(true)));
            pipeline.PopFront();
        }
        pipeline.Submit(std::to_string(i));
    }
    while (!pipeline.IsEmpty()) {
        out.push_back(Written(*pipeline.Front(true)));
        pipeline.PopFront();
    }
    ASSERT_EQ(out.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(out[static_cast<std::size_t>(i)], std::to_string(i) + ":0");
}

TEST(BatchPipelineTest, ASectionRunsAloneAndAChangeHasTheLaterJobsAnsweredAgain)
{
    // The workers read version; only sections change it. A worker that
    // runs during a section counts as an overlap.
    std::atomic<int> version = 0;
    std::atomic<bool> inSection = false;
    std::atomic<int> overlaps = 0;
    TBatchPipeline pipeline(3, 6, [&](TBatchPipeline::TJob& job) {
        if (inSection)
            ++overlaps;
        Answer(job, version);
    });
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 6; ++i)
            pipeline.Submit(std::to_string(round) + "." + std::to_string(i));
        // The front job is answered; the others may be answered already, be
        // running or waiting.
        EXPECT_EQ(Written(*pipeline.Front(true)), std::to_string(round) + ".0:" + std::to_string(round));
        pipeline.Exclusive([&] {
            inSection = true;
            ++version;
            inSection = false;
            return true; // changed: every job behind the front is answered again
        });
        pipeline.PopFront();
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(Written(*pipeline.Front(true)), std::to_string(round) + "." + std::to_string(i) + ":" +
                                                          std::to_string(round + 1));
            pipeline.PopFront();
        }
    }
    EXPECT_EQ(overlaps, 0);
}
