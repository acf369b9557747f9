# The two commands a player and a developer need; everything else is CMake.
JOBS ?= $(shell nproc)
RELEASE_DIR := build
TEST_DIR := build-test
FUZZ_DIR := build-fuzz
OPT_DIR := build-opt
# The optimised build compiles the game, its tools and the benchmarks; OPT_TESTS=ON adds the
# tests (about as much again: too slow for a two-core machine on every run).
OPT_TESTS ?= OFF
ARGS ?=

.PHONY: run test bench build build-test build-opt deb deb-check screenshots deps format clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIDICE_TESTS=OFF -DLEXIDICE_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/lexidice $(ARGS)

# The sanitizer build runs the tests. The optimised build ($(OPT_DIR)) is only compiled: GCC's
# null-dereference, restrict and overread warnings need the optimiser, so the unoptimised build
# never sees them. It has no debug info, which changes no warning and costs a fifth of the build.
build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEXIDICE_SANITIZE=ON -DLEXIDICE_WERROR=ON -DLEXIDICE_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory build-opt
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIDICE_FUZZ_ONLY=ON -DLEXIDICE_TESTS=ON -DLEXIDICE_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)

test: build-test
	scripts/check-format
	scripts/check-layers
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure
	$(MAKE) --no-print-directory deb-check

# The optimised build; the package and the screenshots are made from it, so `make test` compiles
# the game no third time for them. It installs as the package does, the binary in games/.
build-opt: deps
	cmake -S . -B $(OPT_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
	  -DLEXIDICE_SANITIZE=OFF -DLEXIDICE_WERROR=ON -DLEXIDICE_TESTS=$(OPT_TESTS) -DLEXIDICE_BENCH=ON \
	  -DLEXIDICE_INSTALL_BINDIR=games
	cmake --build $(OPT_DIR) -j $(JOBS)

# The Debian package, into $(OPT_DIR)/package (stripped: the optimised build has no debug info).
deb: build-opt
	rm -f $(OPT_DIR)/package/lexidice_*.deb
	cd $(OPT_DIR) && cpack -G DEB

# lintian on the package, then the game unpacked from it into a temporary folder plays a match.
deb-check: deb
	cmake --build $(OPT_DIR) --target deb_check

# The pictures the AppStream metadata names, into $(OPT_DIR)/dist/screenshots.
screenshots: build-opt
	cmake --build $(OPT_DIR) --target screenshots

# Every benchmark on the optimised build, one table (scripts/bench --help for choices).
bench: deps
	scripts/bench --jobs $(JOBS)

format:
	find app platform persistent match cube records setup shell tools tests bench fuzz \
	  \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) $(FUZZ_DIR) $(OPT_DIR)
