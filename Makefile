# Two commands do everything on a fresh Debian machine:
#   make run    install what is missing, build, start Zellupo
#   make test   install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-test configure build run test bench fuzz package clean

all: build

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh test

configure:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: deps configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display there is nothing to show: the check says so in one line, and make
# adds no error of its own.
run: deps
	@if bash scripts/check-display.sh; then \
	    cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null && \
	    cmake --build $(BUILD) -j $(JOBS) --target zellupo && \
	    ./$(BUILD)/zellupo; \
	fi

test: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps-test configure
	@cmake --build $(BUILD) -j $(JOBS)
	@./$(BUILD)/bench/engine_bench
	@./$(BUILD)/bench/growth_bench
	@python3 bench/startup_bench.py $(BUILD)

# The Debian package, made from the ordinary build: build/zellupo_<version>_amd64.deb.
package:
	@bash scripts/install-deps.sh package
	@bash scripts/build-package.sh $(BUILD) $(JOBS)

fuzz: deps-test
	@bash fuzz/run.sh build-fuzz

clean:
	@rm -rf $(BUILD)
