/*
 * Checks how a renderer's name picks a quality level and how the services act on that choice. The
 * first test calls the naming rule directly with a table of names. The second goes through the
 * services, where setting a renderer changes the current level and tells the registered listeners
 * its index.
 */
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/quality_choice.h"
#include "engine/services.h"

#include <gtest/gtest.h>

namespace {

TEST(QualityChoice, SoftwareRasterisersGetALevelWithoutMultisamplingOrGlow) {
    struct Case {
        const char* renderer;
        int level;
    };
    // Case does not matter, and "LLVM" alone is no match: the AMD name mentions LLVM 15.0.6 and
    // still gets the 5 passed in. So does an empty name.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", engine::kSoftwareQualityLevel},
        {"LLVMPIPE", engine::kSoftwareQualityLevel},
        {"softpipe", engine::kSoftwareQualityLevel},
        {"Software Rasterizer", engine::kSoftwareQualityLevel},
        {"Mesa DRI swrast", engine::kSoftwareQualityLevel},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 5},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 5},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", 5},
        {"virgl (Mesa Intel(R) Xe Graphics)", 5},
        {"", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::qualityForRenderer(c.renderer, 5), c.level) << c.renderer;
    }
}

TEST(QualityChoice, NamingTheRendererAppliesItsLevel) {
    engine::Log log;
    engine::Clock clock;
    engine::Services services(log, clock);
    // No level has index -1, so a listener that was not called shows up below.
    int told = -1;
    services.addQualityListener([&told](const engine::QualityLevel&, int index) { told = index; });

    services.setRenderer("llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(services.automaticQualityLevel(), engine::kSoftwareQualityLevel);
    EXPECT_EQ(services.qualityLevel(), engine::kSoftwareQualityLevel);
    EXPECT_EQ(told, engine::kSoftwareQualityLevel);
    EXPECT_EQ(services.currentQuality().multisampling, 1);
    EXPECT_FALSE(services.currentQuality().glow);
    EXPECT_FLOAT_EQ(services.currentQuality().resolutionScale, 1.0f);

    services.setRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    // A later hardware name replaces the software level, so the earlier choice does not stick.
    EXPECT_EQ(services.qualityLevel(), engine::Services::kDefaultQualityLevel);
}

} // namespace
