export function hostApiTypes(table: unknown): string;
