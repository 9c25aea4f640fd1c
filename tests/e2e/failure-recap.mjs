// A test reporter that prints nothing until the run ends, then every failure with its error, so
// that the end of a long log says what went wrong. Tests cancelled because their suite failed are
// counted, not repeated.
export default async function* failureRecap(source) {
  const failures = [];
  let cancelled = 0;
  for await (const event of source) {
    if (event.type !== 'test:fail') continue;
    const { error } = event.data.details;
    if (error?.failureType === 'cancelledByParent') {
      cancelled += 1;
      continue;
    }
    const cause = error?.cause ?? error;
    const where = event.data.file ? ` (${event.data.file.split('/').at(-1)}:${event.data.line})` : '';
    // The whole message, which may describe the desktop over many lines, then where it was thrown.
    const frames = String(cause?.stack ?? '').split('\n').filter((line) => line.trimStart().startsWith('at ')).slice(0, 3);
    const message = typeof cause?.message === 'string' ? `${cause.name ?? 'Error'}: ${cause.message}` : String(cause);
    failures.push(`✖ ${event.data.name}${where}\n  ${[...message.split('\n'), ...frames.map((f) => f.trim())].join('\n  ')}`);
  }
  if (failures.length === 0) return;
  yield `\n# Failures (${failures.length}, and ${cancelled} tests cancelled with their suite):\n${failures.join('\n')}\n`;
}
