/*
 * Checks how the choice between software and accelerated drawing is made. A renderer string is
 * first judged to be a software rasteriser or not, a decision is then made from the requested mode
 * and the probe result, if there is one, and that result is kept in a small text file between
 * runs. The last test writes to a temporary directory of its own.
 */
#include "backends/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace bram;
using namespace bram::sdl;
namespace fs = std::filesystem;

TEST(renderer_choice, software_rasterisers_are_told_from_gpus_by_their_renderer_string)
{
    struct c {
        const char* gl;
        bool software;
    };
    // The word LLVM alone must not decide: the radeonsi string contains "LLVM 15.0.6" and still
    // counts as a GPU, while llvmpipe does not.
    const c cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"Mali-G78", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
    };
    for (const auto& x : cases)
        EXPECT_EQ(is_software_gl(x.gl), x.software) << x.gl;
}

TEST(renderer_choice, the_option_overrides_and_auto_follows_what_is_known)
{
    const gl_probe gpu{"x11", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"};
    const gl_probe soft{"x11", "llvmpipe (LLVM 15.0.6, 256 bits)"};
    // An empty renderer string means a probe ran and found no OpenGL. That differs from
    // std::nullopt, where no answer is known yet: automatic mode picks software for both, but
    // gives different reasons.
    const gl_probe none{"x11", ""};
    struct c {
        renderer_mode mode;
        std::optional<gl_probe> known;
        bool accelerated;
        const char* says;
    };
    const c cases[] = {
        {renderer_mode::automatic, gpu, true, "NVIDIA"},
        {renderer_mode::automatic, soft, false, "software rasteriser 'llvmpipe"},
        {renderer_mode::automatic, none, false, "OpenGL is not available"},
        {renderer_mode::automatic, std::nullopt, false, "until this machine's OpenGL is known"},
        {renderer_mode::software, gpu, false, "--renderer"},
        {renderer_mode::accelerated, soft, true, "--renderer"},
        {renderer_mode::accelerated, std::nullopt, true, "--renderer"},
    };
    for (const auto& x : cases) {
        renderer_decision d = decide_renderer(x.mode, x.known);
        EXPECT_EQ(d.accelerated, x.accelerated) << d.reason;
        // Only a part of the reason is compared, so the wording around it may change.
        EXPECT_NE(d.reason.find(x.says), std::string::npos) << d.reason;
    }
}

TEST(renderer_choice, the_remembered_answer_survives_a_round_trip_and_a_broken_file_is_no_answer)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("bram-probe-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "opengl-probe.txt";
    EXPECT_FALSE(read_gl_probe(file)) << "no file yet";

    // The file holds one value per line, so a newline inside the renderer string has to become a
    // space, as the comparison below expects.
    ASSERT_TRUE(write_gl_probe(file, {"x11", "Mesa Intel(R) UHD Graphics 620\nsecond line"}));
    auto back = read_gl_probe(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->video_driver, "x11");
    EXPECT_EQ(back->gl_renderer, "Mesa Intel(R) UHD Graphics 620 second line");

    // Both the video and the gl line are needed: a file with just one of them counts as no answer,
    // like an empty one.
    for (const char* broken : {"", "video=x11\n", "gl=llvmpipe\n", "\x01\x02garbage"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
        EXPECT_FALSE(read_gl_probe(file)) << "'" << broken << "'";
    }
    fs::remove_all(dir);
}

}
