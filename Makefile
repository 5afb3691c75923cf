# Two commands do everything on a fresh Debian machine:
#   make run    install what is missing, build, start Zellupo
#   make test   install what is missing, build, run every test
# The build is one of CMakePresets.json's, each in its own folder: normal (the default) and
# sanitizer. "make test PRESET=sanitizer" runs every test under the sanitizers.
PRESET ?= normal
build_dir_normal := build
build_dir_sanitizer := build-asan
build_dir_package := build
BUILD ?= $(build_dir_$(PRESET))
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# More arguments for ctest, e.g. CTEST_ARGS="-LE desktop" leaves the desktop matrix out.
CTEST_ARGS ?=
# In CI a warning fails the build.
werror := $(if $(filter true,$(CI)),-DZELLUPO_WERROR=ON)

.PHONY: all deps deps-test configure build run test bench fuzz package lint clean

all: build

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh test

configure:
	@cmake --preset $(PRESET) -B $(BUILD) $(werror) $(CMAKE_FLAGS) > /dev/null

build: deps configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display there is nothing to show: the check says so in one line, and make
# adds no error of its own.
run: deps
	@if bash scripts/check-display.sh; then \
	    cmake --preset $(PRESET) -B $(BUILD) $(werror) $(CMAKE_FLAGS) > /dev/null && \
	    cmake --build $(BUILD) -j $(JOBS) --target zellupo && \
	    ./$(BUILD)/zellupo; \
	fi

test: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@./$(BUILD)/bench/engine_bench
	@python3 bench/startup_bench.py $(BUILD)

# The Debian package, made from the ordinary build: build/zellupo_<version>_amd64.deb.
package:
	@bash scripts/install-deps.sh package
	@bash scripts/build-package.sh $(BUILD) $(JOBS)

# The layout, header and clang-tidy checks, on the normal build.
lint: build
	@bash scripts/install-deps.sh lint
	@bash scripts/lint.sh $(BUILD) $(JOBS)

fuzz: deps-test
	@bash fuzz/run.sh build-fuzz

clean:
	@rm -rf $(BUILD)
