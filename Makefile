# The README's two commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
ARGS ?=
# The server environment of `make run`: test plays on the local server
# ddz-peer, which the run starts and stops; official or mirror runs the
# client alone against the configured servers.
ENV ?= test

.PHONY: run test fuzz bench deps build clean art

# `make run` needs only what building and running the client take; the test
# tools come with `make test`, Google Benchmark with `make bench`.
deps:
	@scripts/install-deps run

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DDDZ_TESTS=OFF -DDDZ_BENCH=OFF -DDDZ_PEER=ON
	cmake --build $(RELEASE_DIR) --target ddz ddz-peer -j $(JOBS)

run: build
ifeq ($(ENV),test)
	scripts/run-local $(RELEASE_DIR) $(ARGS)
else
	$(RELEASE_DIR)/ddz --env $(ENV) $(ARGS)
endif

test:
	@scripts/install-deps test
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DDDZ_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	JOBS=$(JOBS) scripts/run-fuzz
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# A long session: every fuzz target for FUZZ_SECONDS each (default 30
# minutes), from the corpus that earlier runs grew in build/fuzz.
fuzz:
	@scripts/install-deps test
	JOBS=$(JOBS) FUZZ_SECONDS=$(or $(FUZZ_SECONDS),1800) scripts/run-fuzz

bench:
	@scripts/install-deps bench
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# Every generated picture and layout written again and every SVG rendered to its PNG
# (scripts/make-art; commit what it changes).
art:
	scripts/make-art

clean:
	rm -rf build
