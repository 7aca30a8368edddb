// SPDX-License-Identifier: GPL-3.0-or-later
// The page's exchanges with the portal against a stand-in: what an upload
// sends and how its refusals read, the table as the portal's JSON gives it
// (and as it must not be trusted), and a proven game's recording.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { gunzipSync, gzipSync } from 'node:zlib';

import { basicAuthorization, clockTime, fetchRecording, fetchTable, tableRows, uploadRun } from '../portal-runs.js';

// Answers each request with the next reply, and keeps what was asked.
function portal(...replies) {
  const asked = [];
  const fetcher = async (address, options = {}) => {
    asked.push({ address, options });
    const { status = 200, body = '' } = replies.shift() ?? {};
    return new Response(body, { status });
  };
  return { asked, fetcher };
}

const recording = '# demo format: 2\n# seed: 123\n0 -\n40 S\n# late: 41-43\n99 -\n';

test('an upload posts the gzipped recording with the member\'s login', async () => {
  const { asked, fetcher } = portal({ status: 202, body: '{"run":7,"state":"pending"}' });
  const result = await uploadRun(fetcher, { query: 'score=25&gametime=61000', recording, user: 'åsa@example.se', password: 'p:w' });
  assert.deepEqual(result, { ok: true, line: 'the portal replays the game as run 7' });
  const [{ address, options }] = asked;
  assert.equal(address, '/api/v1/runs?score=25&gametime=61000');
  assert.equal(options.method, 'POST');
  assert.equal(options.credentials, 'omit');
  assert.equal(options.headers['Content-Type'], 'application/gzip');
  const login = Buffer.from(options.headers.Authorization.replace(/^Basic /, ''), 'base64').toString('utf8');
  assert.equal(login, 'åsa@example.se:p:w');
  assert.equal(gunzipSync(options.body).toString('utf8'), recording);
});

test('an upload refused or unanswered says why, for the console', async () => {
  const cases = [
    [{ status: 409, body: '{"error":"already_uploaded","message":"that registration has a recording already"}' },
      'the portal did not take the game\'s recording: 409 already_uploaded that registration has a recording already'],
    [{ status: 404, body: '<html>not here</html>' }, 'the portal did not take the game\'s recording: 404'],
  ];
  for (const [reply, line] of cases) {
    const { fetcher } = portal(reply);
    assert.deepEqual(await uploadRun(fetcher, { query: 'score=1&gametime=2', recording, user: 'a', password: 'b' }),
      { ok: false, line });
  }
  const offline = async () => { throw new TypeError('Failed to fetch'); };
  await assert.rejects(uploadRun(offline, { query: 'q', recording, user: 'a', password: 'b' }), /Failed to fetch/);
});

test('the table reads the portal\'s rows and leaves out what it cannot read', () => {
  const table = {
    columns: ['name', 'score', 'gametime', 'run'],
    rows: [
      ['<b>Anna</b>', 120, 95000, 4],
      ['Bo', 80, 61000, null],
      ['Cilla', '70', 1, null],
      [{ toString: 'x' }, 60, 1, null],
      'not a row',
      ['Dan', 50, 30000, -3],
    ],
  };
  assert.deepEqual(tableRows(table), [
    { name: '<b>Anna</b>', score: 120, gameTime: 95000, run: 4 },
    { name: 'Bo', score: 80, gameTime: 61000, run: null },
    { name: 'Dan', score: 50, gameTime: 30000, run: null },
  ]);
  // Columns in another order are found by name.
  assert.deepEqual(tableRows({ columns: ['run', 'score', 'name'], rows: [[9, 10, 'Eva']] }),
    [{ name: 'Eva', score: 10, gameTime: null, run: 9 }]);
  for (const wrong of [null, {}, { columns: ['name'], rows: [] }, { columns: 'name,score', rows: [] }])
    assert.throws(() => tableRows(wrong), /not a table/);
});

test('the table asks for ten rows, verified ones when told, and fails clearly', async () => {
  const { asked, fetcher } = portal({ body: '{"columns":["name","score","gametime","run"],"rows":[["Bo",5,1000,2]]}' },
    { status: 503, body: 'the store does not answer' }, { body: '<html>' });
  assert.deepEqual(await fetchTable(fetcher, true), [{ name: 'Bo', score: 5, gameTime: 1000, run: 2 }]);
  assert.equal(asked[0].address, '/api/v1/top?limit=10&verified=1');
  await assert.rejects(fetchTable(fetcher, false), /answered 503/);
  assert.equal(asked[1].address, '/api/v1/top?limit=10');
  await assert.rejects(fetchTable(fetcher, false));
});

test('a proven game\'s recording is fetched and inflated', async () => {
  const { asked, fetcher } = portal({ body: gzipSync(Buffer.from(recording)) }, { status: 404 });
  assert.equal(await fetchRecording(fetcher, 4), recording);
  assert.equal(asked[0].address, '/api/v1/runs/4/demo');
  await assert.rejects(fetchRecording(fetcher, 5), /answered 404/);
  await assert.rejects(fetchRecording(fetcher, '4/../../x'), /no such run/);
});

test('game times read as minutes and seconds', () => {
  assert.deepEqual([0, 59999, 61000, 3600000, null].map(clockTime), ['0:00', '0:59', '1:01', '60:00', '']);
});
